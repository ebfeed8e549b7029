#include "shell/runtime_main.h"

#include "data/data_files.h"
#include "data/dictionary.h"
#include "data/relations/relation_run.h"
#include "expr/function_names.h"
#include "expr/system_variables.h"
#include "expr/variables.h"
#include "format/number_format.h"
#include "foundation/callbacks.h"
#include "foundation/env_slots.h"
#include "foundation/error_latch.h"
#include "foundation/lists.h"
#include "foundation/memory.h"
#include "foundation/messages.h"
#include "foundation/string_area.h"
#include "foundation/tables.h"
#include "foundation/text.h"
#include "params/bracket_expansion.h"
#include "paths/command_line.h"
#include "paths/folders.h"
#include "paths/runtime_names.h"
#include "procs/procedures.h"
#include "screens/field_resolver.h"
#include "shell/actions.h"
#include "shell/data_server.h"
#include "shell/menus.h"
#include "shell/trace_log.h"
#include "shell/usage.h"
#include "utility/field_popup.h"
#include "utility/screen_utilities.h"
#include "utility/sorted_lists.h"
#include "windows/app_fonts.h"
#include "windows/message_loop.h"
#include "windows/window_layer.h"

namespace rt {

namespace {

constexpr uint16_t kTraceStartLog = 256;

// System variables, field resolver, the functions whose work lies above
// the expression language, number format, command line.
Code Initialise(const RuntimeArgs& args) {
  Code code = defineSystemVariables();
  if (code != 0) return code;
  VariableHook resolver = &ScreenFieldHook;
  CallbackSetAs(resolver, kFieldResolverSlot);
  InstallRelationRun();
  InstallSortedLists();
  InstallScreenUtilities();
  // The field pop-up menu's lookup windows are actions, MantMain by default.
  InstallLookupWindowRunner([](TextSlice entry) -> Code {
    AreaMark mark;
    return DispatchAction(QualifyAction(entry, action::MantMain), &DefaultDispatcher);
  });
  InstallMacroFunction();
  InstallProcedureRunner();
  // Filled now, so that no later lookup moves the slots under a caller's view.
  if (functionList().empty()) return err::LoadStrError;
  // The first message lookup: it loads the language file of the current folder.
  TextSlice number_format = ConcatText(MessageText(T("0019")), MakeText("\0", 1));
  number_format = ConcatText(number_format, MessageText(T("0117")));
  number_format = ConcatText(number_format, MakeText("\0 ", 2));
  code = EnvSet(0, slot::kNumberFormat, number_format);
  if (code == 0) code = NumberFormatInit();
  if (code == 0) code = NormalizeCommandLine(ArgumentJoin(args.argc, args.argv));
  return code;
}

bool WantsDictionary(const RuntimeArgs& args) {
  if (args.flags & startup::kLoadDictionary) return true;
  return (args.flags & startup::kLoadWhenNameDiffers) &&
         CompareText(args.application_code, EnvGet(0, slot::kAppName)) != 0;
}

// The dictionary of the application prefix, with one retry in the switched
// data folder.
Code LoadApplicationDictionary(const RuntimeArgs& args) {
  ClearErrors();
  AreaMark mark;
  TextSlice prefix = CopyText(ApplicationPrefix());
  if (prefix.len < 2) return err::LoadStrError;
  Code code = loadDictionary(EnvGet(0, slot::kDataFolders), prefix);
  if (code != 0) {
    code = FolderSetup(2);
    if (code == 0) code = loadDictionary(EnvGet(0, slot::kDataFolders), prefix);
    // The first try's error must not be reported against later failures.
    if (code == 0) ClearErrors();
  }
  if ((args.flags & startup::kTolerateNoDictionary) &&
      (code == err::LoadStrError || code == err::FileNotFound)) {
    code = 0;
  }
  if (code == 0) code = defineFileVariables();
  return code;
}

// Everything between initialisation and the main run.
Code StartUp(const RuntimeArgs& args) {
  uint16_t flags = args.flags & 0xFF;
  Code code = args.startup ? args.startup(static_cast<uint16_t>(16 * flags + 1)) : 0;
  if (code != 0) return code;

  AreaMark mark;
  if (EnvGet(0, slot::kLanguage).empty()) {
    code = SetDefaultLanguage();
    if (code != 0) return code;
  }
  SysIntSet(sysvar::Trace, static_cast<int16_t>(TextToInt(OptionValue(opt::Trace)) | 1));

  TextSlice name = FirstNonEmpty(OptionValue(opt::ApName), args.application_code);
  if (!name.empty()) {
    TextSlice kept = ListItem(EnvGet(0, slot::kAppName), ':', 2);
    code = EnvSet(0, slot::kAppName, JoinText(name, T(":"), kept));
    if (code != 0) return code;
  }
  if (!args.description.empty()) {
    code = EnvSet(0, slot::kAppDescription, args.description);
    if (code != 0) return code;
  }
  code = FolderSetup(1);
  if (code != 0) return code;

  if (WantsDictionary(args)) code = LoadApplicationDictionary(args);
  if (code != 0 && code != err::LoadStrError) return code;
  if (code == 0) LoadFontFile();
  if (code == 0) code = UseDataServer();

  if (SysIntTest(sysvar::Trace, kTraceStartLog)) {
    StartLog(T("log.txt"));
    AppendLine(T("log.txt"), CopyText(EnvGet(0, slot::kLanguage)));
    return err::Undefined;
  }
  if (code == 0 || code == err::LoadStrError) {
    code = args.startup ? args.startup(static_cast<uint16_t>(16 * flags + 2)) : 0;
  }
  if (code == 0) ClearErrors();
  return code;
}

// The start menu to open: the shell's, else the prefix's "MENU" file
// or the APSTART option, when its menu or parameter file exists.
TextSlice StartMenu(const RuntimeArgs& args) {
  if (!args.start_menu.empty()) return args.start_menu;
  AreaMark mark;
  TextSlice menu = OptionValue(opt::ApStart);
  if (menu.empty()) menu = ConcatText(ApplicationPrefix(), T("MENU"));
  TextSlice file = ListItem(ListItem(menu, '(', 1), ',', 1);
  TextSlice folders = EnvGet(0, slot::kDataFolders);
  bool exists = !FindInFolders(folders, ConcatText(file, T(".PMT"))).empty() ||
                !FindInFolders(folders, ConcatText(file, T(".PPN"))).empty();
  return mark.Result(exists ? menu : T(""));
}

Code MainRun(const RuntimeArgs& args) {
  AreaMark mark;
  TextSlice menu = StartMenu(args);
  TextSlice run = OptionText(opt::Run);
  Code code;
  if (menu.empty() && run.empty()) {
    code = err::BadInputData;
  } else if (!run.empty()) {
    SysIntSetBits(sysvar::ScrStat, 8, true);
    TakeShownError();
    code = DispatchAction(run, &DefaultDispatcher);
    // The shell's handler shows a failed action and answers 0: the run
    // still ends with the failure's code, shown once.
    const Code shown = TakeShownError();
    if (code == 0 && shown != 0) return shown;
  } else {
    code = OpenMenuWindow(menu);
  }
  if (code != 0) ShowError(code);
  if (code == 0 && OpenWindowCount() != 0) RunMessageLoop(0);
  return code;
}

// Memory, initialisation and start-up. When `answered` is given and the
// command line asks for the usage or the version, that is printed in place of
// the start-up and *answered is set.
Code Begin(const RuntimeArgs& args, bool* answered) {
  Code code = MemoryInit();
  if (code != 0) return code;
  InstallLogHooks();
  AreaMark mark;
  code = Initialise(args);
  if (code == 0 && answered != nullptr) *answered = AnswerHelpOrVersion(args);
  if (code == 0 && (answered == nullptr || !*answered)) code = StartUp(args);
  return code;
}

}  // namespace

Code RuntimeStart(const RuntimeArgs& args) {
  return Begin(args, nullptr);
}

uint16_t RuntimeMain(const RuntimeArgs& args) {
  StartWindowLayer();
  bool answered = false;
  Code code = Begin(args, &answered);
  if (answered) {
    MemoryShutdown();
    return 0;
  }
  if (code != 0) {
    if (code > err::Undefined) ShowError(code);
    closeAllFiles();  // a start-up file may have opened data files
    return code;
  }

  Code run = MainRun(args);
  Code end = args.startup ? args.startup(startup::kPhaseEnd) : 0;
  // Indexes are written, and windows still open (after a quit) go, before
  // the leak check.
  closeAllFiles();
  WindowLayerReset();
  MemoryShutdown();
  if (run >= err::FirstError) return run;
  if (run == 0 && end >= err::FirstError) return end;
  return 0;
}

}  // namespace rt
