#include "programs/prompt/carry_out.hpp"

#include "pc/dos/error_codes.hpp"
#include "programs/kinds/kinds.hpp"
#include "programs/prompt/command_line.hpp"
#include "programs/prompt/internal_commands.hpp"
#include "programs/prompt/program_file.hpp"
#include "programs/prompt/redirection.hpp"

namespace prompt {

namespace {

constexpr uint16_t kStandardInput = 0;
constexpr uint16_t kStandardOutput = 1;

void Refuse(PromptSession& session, const std::string& message) {
  session.dos.write(message);
  session.refused = true;
}

// What the prompt says when EXEC refuses the file: too little memory, a
// broken EXE header, a .COM image larger than its segment; any other error
// (the file unreadable, or a DOS that runs no real programs) leaves no program.
std::string Refusal(uint16_t error, const ProgramFile& file) {
  if (error == pc::kInsufficientMemory) return "Not enough memory\r\n";
  if (error == pc::kInvalidFormat) return file.exeSignature ? "Error in EXE file\r\n" : "Program too big to fit in memory\r\n";
  return "Bad command or file name\r\n";
}

// The program file runs as a DOS shell runs one: through EXEC, with the
// command's arguments as its tail.
void Execute(PromptSession& session, const ProgramFile& file, const TypedCommand& command) {
  std::string tail = command.arguments.empty() ? "" : " " + command.arguments;
  if (uint16_t error = session.dos.execute(file.dosPath, tail)) return Refuse(session, Refusal(error, file));
  session.errorLevel = session.dos.childExitCode();
}

// %0 is the batch file's name as typed; %1 on its arguments.
std::vector<std::string> BatchParameters(const TypedCommand& command) {
  std::vector<std::string> parameters{command.word};
  std::string current;
  for (char c : command.arguments + " ") {
    if (c == ' ' || c == '\t' || c == ',' || c == ';' || c == '=') {
      if (!current.empty()) parameters.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  return parameters;
}

// A batch file started from another goes on in its place, unless CALL
// started it.
void StartBatch(PromptSession& session, const ProgramFile& file, const TypedCommand& command) {
  uint16_t handle = 0;
  if (session.dos.openForReading(file.dosPath, handle) != 0) return Refuse(session, "Batch file missing\r\n");
  std::vector<uint8_t> bytes;
  for (uint16_t count = 0; session.dos.readChunk(handle, count) == 0 && count > 0;) {
    std::vector<uint8_t> chunk = session.dos.transferred(count);
    bytes.insert(bytes.end(), chunk.begin(), chunk.end());
  }
  session.dos.close(handle);
  BatchFile batch{BatchLines(bytes), 0, BatchParameters(command)};
  if (!session.calling && !session.batches.empty()) session.batches.pop_back();
  session.calling = false;
  session.batches.push_back(std::move(batch));
}

// The folders of the PATH variable, each ending in '\'.
std::vector<std::string> SearchPath(const PromptEnvironment& environment) {
  std::vector<std::string> folders;
  std::string path = environment.value("PATH").value_or("");
  for (size_t at = 0; at <= path.size();) {
    size_t end = std::min(path.find(';', at), path.size());
    std::string folder = path.substr(at, end - at);
    if (!folder.empty()) folders.push_back(folder.ends_with("\\") ? folder : folder + "\\");
    at = end + 1;
  }
  return folders;
}

// A command that is no internal command names a program file: one of this
// system's programs by its identity block, or a real program, an MZ .EXE by
// its signature or a .COM by its extension; or a batch file.
void RunProgram(PromptSession& session, const TypedCommand& command) {
  ProgramFile file;
  int found = FindProgramFile(session.dos, command.word, SearchPath(session.environment), file);
  if (found == kNoProgramFile) return Refuse(session, "Bad command or file name\r\n");
  if (found == kNotAProgram && file.dosPath.ends_with(".BAT")) return StartBatch(session, file, command);
  if (found == kNotAProgram && !file.exeSignature && !file.dosPath.ends_with(".COM")) {
    return Refuse(session, "Bad command or file name\r\n");
  }
  if (found == kProgramFound && !session.registry.find(kinds::KindOfField(file.kindField))) {
    return Refuse(session, "Cannot run a " + file.kindName() + " program here\r\n");
  }
  Execute(session, file, command);
}

// Carries out a command without redirections; whether the prompt leaves a
// blank line after it.
bool CarryOut(PromptSession& session, const TypedCommand& command) {
  session.refused = false;
  if (command.word.empty()) return false;
  if (command.word == "EXIT") {
    if (session.batches.empty()) session.leaving = true;
    session.batches.clear();
    return false;
  }
  const InternalCommand* internal = FindInternalCommand(command.word);
  if (internal) {
    internal->run(session, command);
  } else {
    RunProgram(session, command);
  }
  return !internal || internal->blankLineAfter;
}

// One command of a line, its handles redirected to the files named on it,
// or to the pipe's files given (0 for none).
bool CarryOutRedirected(PromptSession& session, std::string_view text, bool typed, uint16_t pipeIn,
                        uint16_t pipeOut) {
  Redirections redirections;
  std::string rest = ParseTypedCommand(text).word == "LINUX" ? std::string(text) : TakeRedirections(text, redirections);
  uint16_t input = pipeIn, output = pipeOut;
  if (!redirections.input.empty() && session.dos.openForReading(redirections.input, input) != 0) {
    Refuse(session, "File not found\r\n");
    return false;
  }
  if (!redirections.output.empty() && session.dos.openForOutput(redirections.output, redirections.append, output) != 0) {
    if (input != pipeIn) session.dos.close(input);
    Refuse(session, "File creation error\r\n");
    return false;
  }
  std::optional<RedirectedHandle> in, out;
  if (input) in.emplace(session.dos, kStandardInput, input);
  if (output) out.emplace(session.dos, kStandardOutput, output);
  TypedCommand command = ParseTypedCommand(rest);
  command.typed = typed;
  return CarryOut(session, command);
}

// Where a pipe's files are made: the folder of TEMP, else the current one.
std::string PipeFolder(PromptSession& session) {
  std::string folder = session.environment.value("TEMP").value_or("");
  if (folder.empty() && session.dos.currentFolder(session.dos.currentDrive(), folder) != 0) folder = "";
  return folder.empty() || folder.ends_with("\\") ? folder : folder + "\\";
}

}  // namespace

void CarryOutLine(PromptSession& session, std::string_view line, bool typed) {
  // LINUX's command line is the Linux shell's, its | < > included.
  std::vector<std::string> commands{std::string(line)};
  if (ParseTypedCommand(line).word != "LINUX") commands = PipedCommands(line);
  std::string previous;  // the file the last command's output went to
  bool blankLine = false;
  for (size_t i = 0; i < commands.size(); ++i) {
    uint16_t pipeIn = 0, pipeOut = 0;
    std::string next;
    if (!previous.empty() && session.dos.openForReading(previous, pipeIn) != 0) pipeIn = 0;
    if (i + 1 < commands.size() && session.dos.createTemporary(PipeFolder(session), next, pipeOut) != 0) {
      Refuse(session, "Intermediate file error during pipe\r\n");
      if (pipeIn) session.dos.close(pipeIn);
      break;
    }
    blankLine = CarryOutRedirected(session, commands[i], typed, pipeIn, pipeOut);
    if (!previous.empty()) session.dos.remove(previous);
    previous = next;
  }
  if (!previous.empty()) session.dos.remove(previous);
  if (blankLine && session.echo && session.blankLines) session.dos.write("\r\n");
}

bool NextBatchLine(PromptSession& session, std::string& line) {
  // Ctrl-C between two lines ends every batch file, as DOS's break does;
  // the look lets the keyboard be idle, so that a batch file that loops is
  // a program waiting like any other.
  if (!session.batches.empty() && session.dos.takeCtrlC()) {
    session.dos.write("^C\r\n");
    session.batches.clear();
  }
  while (!session.batches.empty()) {
    BatchFile& batch = session.batches.back();
    if (batch.next >= batch.lines.size()) {
      session.batches.pop_back();
      continue;
    }
    line = Substituted(batch.lines[batch.next++], batch.parameters, session.environment);
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == ':') continue;
    line.erase(0, start);
    bool quiet = line.front() == '@';
    if (quiet) line.erase(0, 1);
    if (session.echo && !quiet) session.dos.write(PromptText(session.dos) + line + "\r\n");
    return true;
  }
  return false;
}

std::string PromptText(DosServices& dos) {
  char letter = dos.currentDrive();
  std::string folder;
  if (dos.currentFolder(letter, folder) != 0) folder = std::string(1, letter) + ":\\";
  return folder + ">";
}

}  // namespace prompt
