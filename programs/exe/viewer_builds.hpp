#pragma once
// The two builds of the stand-alone viewer, each in a library of its own:
// TXEXE links the viewer routine without mouse support (LTXO), TXEXEM the
// one with it (LTXOM). nameField: the program file's 12-character name field.
#include <memory>
#include <string>

#include "programs/exe/stand_alone_viewer.hpp"

namespace exe {

std::shared_ptr<StandAloneViewer> MakeTxExe(std::string nameField);
std::shared_ptr<StandAloneViewer> MakeTxExeM(std::string nameField);

}  // namespace exe
