#pragma once
// A DOS program: C++ code that DOS runs with a PSP, an environment, a code
// block and a data block in the memory arena, and a command tail.
#include <cstdint>
#include <string>

namespace pc {

class Machine;

struct ProcessInfo {
  uint16_t psp = 0;      // the program segment prefix
  uint16_t codeSeg = 0;  // the program's code, right behind the PSP
  uint16_t dataSeg = 0;  // the program's data, behind the code; its top 1 KB is the stack
  uint16_t envSeg = 0;   // the environment block, ended by the program's path
  std::string tail;      // the command tail as typed (also at PSP:80h)
};

class Program {
 public:
  virtual ~Program() = default;
  // The program's name as DOS shows it, such as "TXEXE".
  virtual std::string name() const = 0;
  // Sizes of the code and data blocks in paragraphs; data includes the stack.
  virtual uint16_t codeParagraphs() const { return 0x10; }
  virtual uint16_t dataParagraphs() const { return 0x100; }
  // False while the machine cannot start the program: DOS then answers as
  // for memory it lacks (error 8).
  virtual bool canStartNow() const { return true; }
  // Runs the program. Returning ends it like function 4Ch with this code.
  virtual int main(Machine& machine, const ProcessInfo& process) = 0;
};

}  // namespace pc
