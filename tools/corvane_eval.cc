// corvane-eval: the expression console for application authors.
//
//   corvane-eval [--app FOLDER] [--apname NAME] [EXPRESSION...]
//   corvane-eval [--app FOLDER] [--apname NAME] --report REQUEST [--device PATH]
//   corvane-eval [--app FOLDER] [--apname NAME] --check FILE...
//   corvane-eval [--app FOLDER] [--apname NAME] --run "ENTRY,FILE[,RESTORE]" [VALUE...]
//   corvane-eval --help
//
// Starts the runtime as corvane does (memory, system variables, the language
// file of the current folder, the number format and month names) but opens
// no window. With --app the dictionary of the application in FOLDER is
// loaded as at start-up (prefix from NAME, default "CV0001") and the
// application's start-up expression files run, as corvane runs them. With
// --report the report that REQUEST names («OUT.TXT,LOANS.RPT,/FILE=LOANS»)
// runs once, on PATH when --device gives one; nothing is evaluated then.
// Each argument, or else each line of standard
// input (edited, with history, when it is a terminal), is evaluated as one
// statement list in that one runtime, so variables and _PRECIS keep their
// values from one to the next. One line is printed per expression: a number
// with _PRECIS decimals ("0" for zero), a text between double quotes as its
// bytes, or "error NNN: " and the error box's text with its lines joined by
// spaces. Exits with 0 when every expression succeeded, 1 when one gave an
// error of 128 or more, 2 for a bad command line. --help prints the usage
// and exits with 0.
//
// --check compiles each procedure file and prints each failure as
// "FILE:LINE: error NNN: text" (LINE the file's line, 0 when none), exit 1
// when one failed. --run runs one procedure as CALL would, with the VALUEs
// (expressions) as its values, and prints the text its END leaves as a
// quoted text, or its error.
#include <editline/readline.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "data/dictionary.h"
#include "data/record_buffers.h"
#include "expr/evaluate.h"
#include "expr/numbers.h"
#include "foundation/error_latch.h"
#include "foundation/memory.h"
#include "foundation/messages.h"
#include "foundation/string_area.h"
#include "platform/native_path.h"
#include "procs/procedures.h"
#include "reports/named_report.h"
#include "shell/runtime_main.h"
#include "shell/startup_files.h"
#include "tools/usage.h"

namespace {

constexpr const char kUsage[] =
    "usage: corvane-eval [--app FOLDER] [--apname NAME] [EXPRESSION...]\n"
    "       corvane-eval [--app FOLDER] [--apname NAME] --report REQUEST [--device PATH]\n"
    "       corvane-eval [--app FOLDER] [--apname NAME] --check FILE...\n"
    "       corvane-eval [--app FOLDER] [--apname NAME] --run \"ENTRY,FILE[,RESTORE]\" [VALUE...]\n"
    "       corvane-eval --help\n"
    "Evaluates each EXPRESSION, or each line of standard input, as a statement\n"
    "list in one runtime, and prints a number, a quoted text or \"error NNN:\n"
    "text\" for each. --app loads the dictionary in FOLDER, named by the first\n"
    "two letters of NAME (default CV0001) and runs its start-up files. --check\n"
    "compiles procedure files and prints \"FILE:LINE: error NNN: text\" for each\n"
    "that fails. --run runs a procedure as CALL does, the VALUEs being its\n"
    "values, and prints the text its END leaves. --report runs the report of\n"
    "REQUEST (device,layout,/FILE=files) without a window, on PATH with --device.\n"
    "Exits with 0, 1 when an expression, a compile, the run or the report\n"
    "failed, 2 for a bad command line.\n";
constexpr const char kDefaultName[] = "CV0001";
constexpr const char kPrompt[] = "> ";

struct Options {
  bool help = false;
  bool check = false;
  const char* run = nullptr;
  const char* folder = nullptr;
  const char* name = kDefaultName;
  const char* report = nullptr;
  const char* device = nullptr;
  std::vector<const char*> expressions;
};

// False for a bad command line. Options come first; "--" ends them, and an
// argument such as "--5" is an expression (a double minus).
bool ParseOptions(int argc, char** argv, Options* options) {
  int i = 1;
  for (; i < argc; i++) {
    const char* a = argv[i];
    if (std::strcmp(a, "--") == 0) {
      i++;
      break;
    }
    if (std::strcmp(a, "--help") == 0) {
      options->help = true;
      continue;
    }
    if (std::strcmp(a, "--check") == 0) {
      options->check = true;
      i++;
      break;
    }
    if (std::strcmp(a, "--run") == 0) {
      if (i + 1 >= argc) return false;
      options->run = argv[++i];
      i++;
      break;
    }
    const char** value = std::strcmp(a, "--app") == 0      ? &options->folder
                         : std::strcmp(a, "--apname") == 0 ? &options->name
                         : std::strcmp(a, "--report") == 0 ? &options->report
                         : std::strcmp(a, "--device") == 0 ? &options->device
                                                           : nullptr;
    if (value != nullptr) {
      if (i + 1 >= argc) return false;
      *value = argv[++i];
      continue;
    }
    if (std::strncmp(a, "--", 2) == 0 && std::isalpha(static_cast<unsigned char>(a[2])))
      return false;
    break;
  }
  for (; i < argc; i++) options->expressions.push_back(argv[i]);
  if (options->device != nullptr && options->report == nullptr) return false;
  if (options->report != nullptr) return options->expressions.empty();
  return !options->check || !options->expressions.empty();
}

void PrintText(rt::TextSlice t) {
  if (!t.is_error()) std::fwrite(t.ptr, 1, t.len, stdout);
}

// The error box's text on one line.
void PrintError(rt::Code code) {
  std::printf("error %u: ", code);
  rt::AreaMark mark;
  const rt::TextSlice message = rt::ErrorMessage(code);
  for (uint16_t i = 0; !message.is_error() && i < message.len; i++) {
    const char c = message.ptr[i];
    if (c == '\r' && i + 1 < message.len && message.ptr[i + 1] == '\n') continue;
    std::putchar(c == '\n' ? ' ' : c);
  }
}

// Compiles each procedure file; the worst code.
rt::Code CheckFiles(const std::vector<const char*>& files) {
  rt::Code worst = 0;
  for (const char* file : files) {
    rt::AreaMark mark;
    const rt::Code code = rt::compileProcedureFile(rt::T(file));
    if (code <= rt::kMaxProcedureHandle) {
      rt::releaseProcedure(code);
      continue;
    }
    std::printf("%s:%u: ", file, rt::compileErrorLine());
    PrintError(code);
    std::putchar('\n');
    rt::ClearErrors();
    worst = code;
  }
  return worst;
}

// Runs one procedure with the values, joined as CALL's list; the code.
rt::Code RunProcedure(const char* call, const std::vector<const char*>& values) {
  rt::AreaMark mark;
  std::string list;
  for (const char* value : values) list += (list.empty() ? "" : ",") + std::string(value);
  if (list.size() > rt::kMaxTextLength) return rt::err::StringTooLong;
  const rt::TextSlice result = rt::execProcedure(rt::T(call), rt::TextOf(list));
  if (result.is_error()) {
    PrintError(rt::SliceStatus(result));
  } else {
    std::putchar('"');
    PrintText(result);
    std::putchar('"');
  }
  std::putchar('\n');
  return rt::SliceStatus(result);
}

// Evaluates one statement list and prints its line; the code.
rt::Code EvaluateLine(const std::string& line) {
  rt::AreaMark mark;
  const rt::Code code =
      line.size() > rt::kMaxTextLength ? rt::err::StringTooLong : rt::evaluate(rt::TextOf(line));
  if (code == 0) {
    const int64_t v = rt::valueOf(rt::Top());
    PrintText(v == 0 ? rt::T("0") : rt::numberToText(v, rt::precision()));
  } else if (code == 1) {
    std::putchar('"');
    PrintText(rt::Top());
    std::putchar('"');
  } else {
    PrintError(code);
  }
  std::putchar('\n');
  std::fflush(stdout);
  rt::ClearErrors();
  return code;
}

// Every line of standard input; edited with history on a terminal.
rt::Code EvaluateInput() {
  rt::Code worst = 0;
  const auto note = [&worst](rt::Code code) {
    if (code >= rt::err::FirstError) worst = code;
  };
  if (isatty(STDIN_FILENO)) {
    while (char* line = readline(kPrompt)) {
      if (*line != 0) add_history(line);
      note(EvaluateLine(line));
      std::free(line);
    }
    return worst;
  }
  std::string line;
  while (std::getline(std::cin, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    note(EvaluateLine(line));
  }
  return worst;
}

// The application's start-up files, once the dictionary is loaded.
rt::Code RunStartupFiles(uint16_t phase) {
  constexpr uint16_t kPhaseLoaded = 2;
  return (phase & 0xF) == kPhaseLoaded ? rt::runStartupFiles() : 0;
}

// The runtime's start-up; with an application folder its dictionary comes
// from there (the DPATH folder) and its start-up files run.
rt::Code Start(const Options& options, const std::string& dpath, const char* argv0) {
  rt::MemoryConfigure(rt::kApplicationStringAreaKb, rt::kKeepSetting);
  platform::SetProgramArgument0(argv0);
  const std::string program = platform::ProgramPath();
  std::vector<const char*> args{argv0, program.c_str()};
  const std::string option = "/DPATH:" + dpath;
  if (!dpath.empty()) args.push_back(option.c_str());
  rt::RuntimeArgs runtime;
  runtime.argc = static_cast<int>(args.size());
  runtime.argv = args.data();
  runtime.application_code = rt::T(options.name);
  runtime.flags = dpath.empty() ? 0 : rt::startup::kLoadDictionary;
  if (!dpath.empty()) runtime.startup = RunStartupFiles;
  rt::Code code = rt::RuntimeStart(runtime);
  // Each file's record buffers, as an opening would make them, so that field
  // operands can be set and read without opening the data files.
  for (uint16_t file = 1; code == 0 && file <= rt::fileCount(); file++) {
    code = rt::createBuffers(file);
  }
  return code;
}

// Runs the report of --report; prints the error line when it failed.
rt::Code RunReport(const Options& options) {
  rt::AreaMark mark;
  // One report, without a limits dialog: a tool asks nobody.
  rt::ReportCall call =
      rt::reportCallOfRequest(rt::TextFromC(options.report), rt::reportcall::kOnce);
  if (options.device != nullptr) call.device = rt::TextFromC(options.device);
  const rt::Code code = rt::reportAction(call);
  if (code >= rt::err::FirstError) {
    PrintError(code);
    std::putchar('\n');
  }
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, &options) || options.help) {
    return tools::ShowUsage(kUsage, options.help);
  }
  std::string dpath;
  if (options.folder != nullptr) {
    char absolute[PATH_MAX];
    if (realpath(options.folder, absolute) == nullptr) {
      std::fprintf(stderr, "corvane-eval: no folder %s\n", options.folder);
      return 2;
    }
    dpath = absolute;
  }
  const rt::Code started = Start(options, dpath, argc > 0 ? argv[0] : "corvane-eval");
  if (started != 0) {
    std::fprintf(stderr, "corvane-eval: the runtime did not start (error %u)\n", started);
    return 1;
  }
  if (options.report != nullptr) {
    const rt::Code code = RunReport(options);
    rt::MemoryShutdown();
    return code >= rt::err::FirstError ? 1 : 0;
  }
  rt::Code worst = 0;
  if (options.check) {
    worst = CheckFiles(options.expressions);
  } else if (options.run != nullptr) {
    worst = RunProcedure(options.run, options.expressions);
  } else {
    for (const char* expression : options.expressions) {
      const rt::Code code = EvaluateLine(expression);
      if (code >= rt::err::FirstError) worst = code;
    }
    if (options.expressions.empty()) worst = EvaluateInput();
  }
  rt::MemoryShutdown();
  return worst >= rt::err::FirstError ? 1 : 0;
}
