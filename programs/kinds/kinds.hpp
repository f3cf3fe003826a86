#pragma once
// The program kinds of the system, in one table that everything else reads:
// the identity block of each kind's program (CMake makes one identity library
// per row, tx_identity_<kind in lower case>), the binder's and the manual
// binder's checks, the DOS prompt's list of programs. Adding a program adds
// one row here.
#include <array>
#include <string>
#include <string_view>

#include "helpfile/program_identity.hpp"

namespace kinds {

enum class ProgramKind { kUnknown, kTxExe, kTxExeM, kTxTsr, kTxTsrM, kTxDocs, kTxSave, kTxEd };

// What a program file of a kind is.
enum class Shows {
  kHelpStandAlone,  // a stand-alone viewer of the help bound to it
  kHelpResident,    // a resident viewer of the help bound to it
  kManual,          // the manual viewer, of the manual bound to it
  kNothingBound,    // a program that carries no bound data
  kOwnHelp,         // a program that shows the help bound to it as its own (the editor's F1)
};

struct KindRow {
  ProgramKind kind;
  std::string_view field;  // as the identity block holds it: 8 characters, blank-padded
  Shows shows;
};

// One row per line, each beginning "{ProgramKind::k": CMake reads the kinds
// from these lines.
inline constexpr std::array kKinds{
    KindRow{ProgramKind::kTxExe, "TXEXE   ", Shows::kHelpStandAlone},
    KindRow{ProgramKind::kTxExeM, "TXEXEM  ", Shows::kHelpStandAlone},
    KindRow{ProgramKind::kTxTsr, "TXTSR   ", Shows::kHelpResident},
    KindRow{ProgramKind::kTxTsrM, "TXTSRM  ", Shows::kHelpResident},
    KindRow{ProgramKind::kTxDocs, "TXDOCS  ", Shows::kManual},
    KindRow{ProgramKind::kTxSave, "TXSAVE  ", Shows::kNothingBound},
    KindRow{ProgramKind::kTxEd, "TXED    ", Shows::kOwnHelp},
};

// The kind field of a kind (blanks for kUnknown), and the kind a field names.
constexpr std::string_view KindField(ProgramKind kind) {
  for (const KindRow& row : kKinds) {
    if (row.kind == kind) return row.field;
  }
  return "        ";
}
constexpr ProgramKind KindOfField(std::string_view field) {
  for (const KindRow& row : kKinds) {
    if (row.field == field) return row.kind;
  }
  return ProgramKind::kUnknown;
}
static_assert(KindField(ProgramKind::kTxExe).size() == helpfile::kProgramKindSize);

// The kind field without the blanks that pad it: "TXDOCS"; empty for kUnknown.
constexpr std::string_view KindName(ProgramKind kind) {
  std::string_view field = KindField(kind);
  return field.substr(0, field.find(' '));
}

// The kind of a program file found by its identity block.
constexpr ProgramKind KindOf(const helpfile::ProgramIdentity& identity) { return KindOfField(identity.kindField); }

// The stand-alone and the resident viewers show help files, and the editor
// its own; the manual viewer shows a manual.
constexpr bool ShowsHelpFiles(ProgramKind kind) {
  for (const KindRow& row : kKinds) {
    if (row.kind == kind) {
      return row.shows == Shows::kHelpStandAlone || row.shows == Shows::kHelpResident || row.shows == Shows::kOwnHelp;
    }
  }
  return false;
}
constexpr bool IsResidentViewer(ProgramKind kind) {
  for (const KindRow& row : kKinds) {
    if (row.kind == kind) return row.shows == Shows::kHelpResident;
  }
  return false;
}

// The running program's own block, read from its data (it is the copy that
// binding rewrote). Defined by the identity library it links.
std::string ThisProgramKindField();
std::string ThisProgramNameField();
inline ProgramKind ThisProgramKind() { return KindOfField(ThisProgramKindField()); }

// The identity block of a kind, the name field as delivered.
consteval helpfile::IdentityBlock IdentityBlockOf(ProgramKind kind) {
  return helpfile::MakeIdentityBlock(KindField(kind));
}

}  // namespace kinds
