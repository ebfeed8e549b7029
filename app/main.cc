// The Corvane application shell: names the application, tunes the runtime
// for it and hands over to RuntimeMain.
#include <string>
#include <vector>

#include "app/shell_callbacks.h"
#include "foundation/memory.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "maint/action_window.h"
#include "maint/document_event.h"
#include "platform/native_path.h"
#include "screens/dialog_window.h"
#include "screens/geometry.h"
#include "shell/actions.h"
#include "shell/help.h"
#include "shell/reorg_action.h"
#include "shell/runtime_main.h"
#include "windows/app_fonts.h"
#include "windows/window_geometry.h"

namespace {

constexpr uint16_t kStartupFlags = 2;

// The Reorg action's choices as check boxes of _USER01's bits.
rt::Code ReorgChoices(rt::TextSlice choices, rt::TextSlice caption, uint16_t* bits) {
  rt::SysIntSet(rt::sysvar::User01, static_cast<int16_t>(*bits));
  const rt::Code code = rt::editFlagBits(caption, choices, rt::sysvar::User01);
  *bits = static_cast<uint16_t>(rt::SysIntGet(rt::sysvar::User01));
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  rt::MemoryConfigure(rt::kApplicationStringAreaKb, rt::kKeepSetting);
  rt::SetDefaultGeometry(rt::ScreenGeometry{26, 8, 0, 0, 0, 0});
  rt::SetScreenArea(240, 294);
  rt::RegisterFont(26, 9, 700, rt::T("System"));
  rt::InstallActionHandler(&rt::ShellAction);
  rt::SetDocumentPrinter(&rt::PrintSavedDocument);
  rt::InstallReorgDialog(&ReorgChoices);
  rt::InstallDialogHelpPage(&rt::HelpPageBox);
  rt::InstallActionWindow(&rt::ActionWindow);

  // The command line as the runtime expects it: the program path first,
  // then the arguments as given; the argument join quotes what needs it.
  platform::SetProgramArgument0(argc > 0 ? argv[0] : "");
  const std::string program = platform::ProgramPath();
  std::vector<const char*> args{argc > 0 ? argv[0] : "", program.c_str()};
  for (int i = 1; i < argc; i++) args.push_back(argv[i]);

  rt::RuntimeArgs runtime;
  runtime.argc = static_cast<int>(args.size());
  runtime.argv = args.data();
  runtime.application_code = rt::T("CV0001");
  runtime.description = rt::T("Corvane");
  runtime.start_menu = rt::T("CORVA-I,1");
  runtime.flags = kStartupFlags;
  runtime.startup = &rt::ShellStartup;
  return rt::RuntimeMain(runtime);
}
