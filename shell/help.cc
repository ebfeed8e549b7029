/*
 * Builds the about box, finds help files in the data and help folders, shows keyed help lines in a
 * box and carries out the Help action. Text results are built on the string area under an AreaMark
 * and handed back with mark.Result. Keyed lines are loaded onto the line queue and dropped again
 * before any box is shown.
 */
#include "shell/help.h"

#include "foundation/env_slots.h"
#include "foundation/messages.h"
#include "foundation/removed_feature.h"
#include "foundation/separated_lists.h"
#include "foundation/string_area.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "foundation/text.h"
#include "params/definition_files.h"
#include "paths/command_line.h"
#include "paths/folders.h"
#include "paths/runtime_names.h"

namespace rt {

namespace {

constexpr uint16_t kAboutLength = 1024;
constexpr uint16_t kLastShortKey = 100;
constexpr uint16_t kLongKeyKind = 3;

// Returns a copy of environment slot (0,n), so the returned view does not follow later changes to
// the slot.
TextSlice Slot(uint16_t n) {
  return CopyText(EnvGet(0, n));
}

// The online help folder of the application, empty when it has none.
TextSlice OnlineHelp() {
  // The second ':' item of the application name; an empty item means no online help.
  const TextSlice item = ListItem(EnvGet(0, slot::kAppName), ':', 2);
  if (item.is_error() || item.empty()) return T("");
  return JoinPath(EnvironmentValue(T("CORVANE_ONLINE_HELP")), item);
}

}  // namespace

void AboutBox(TextSlice text) {
  AreaMark mark;
  // Message 0076 is the format, and the values that follow fill its fields in order.
  const TextSlice about = FormatText(
      kAboutLength, CText(MessageText(T("0076"))), "2017", CText(Slot(slot::kAppDescription)),
      "2.20", "0", CText(Slot(slot::kLanguage)), CText(text), "1700", CText(ProgramPathItem(0)),
      CText(Slot(slot::kDataFolders)), CText(FolderOf(folder::Data)));
  ShowMessage(about, MessageText(T("0075")), box::kInfo);
}

Code OpenPage(TextSlice) {
  return FeatureRemoved("ProcessChild");
}

TextSlice HelpFilePath(TextSlice name) {
  if (name.is_error()) return name;
  AreaMark mark;
  if (name.empty()) name = ConcatText(ApplicationPrefix(), T("HELP.HLP"));
  const TextSlice folders = JoinText(Slot(slot::kDataFolders), T(","), Slot(slot::kHelpFolder));
  TextSlice found = FindInFolders(folders, name);
  // The second try searches the same folders for the name in its current-language file form.
  if (found.empty()) found = FindInFolders(folders, LanguageFileName(name, 65535));
  // A path with no drive or folder part is made absolute against the current folder.
  if (!found.empty() && PathParts(found, part::DriveFolder).empty()) {
    found = JoinPath(CurrentFolder(), found);
  }
  return mark.Result(found);
}

Code HelpPageBox(TextSlice reference) {
  AreaMark mark;
  const TextSlice file = ListItem(reference, ',', 1);
  const int16_t key = ListItemInt(reference, ',', 2);
  const TextSlice path = HelpFilePath(file);
  // Key 100 reads parameter lines and key 101 reads kind-3 lines.
  const uint16_t kind = key <= kLastShortKey ? linekind::Parameter : kLongKeyKind;
  const LineLoad load = path.empty()
                            ? LineLoad{}
                            : LoadKeyedLines(path, kind, static_cast<uint16_t>(key), kLineQueue);
  if (load.code != 0 || load.count == 0) {
    // Only a load without an error can have lines on the queue, so only then are they dropped.
    if (load.code == 0) DropNewestLines(kLineQueue, load.count);
    return SetErrorText(err::FileNotFound, file, false);
  }
  const TextSlice caption = CopyText(NewestLine(kLineQueue, load.count, 0));
  TextSlice text = T("");
  for (uint16_t i = 1; i < load.count && !text.is_error(); i++) {
    text = i == 1 ? CopyText(NewestLine(kLineQueue, load.count, i))
                  : JoinText(text, T("\r\n"), NewestLine(kLineQueue, load.count, i));
  }
  // Dropped before the box, so the queue is back to its earlier depth while the box is up.
  DropNewestLines(kLineQueue, load.count);
  ShowMessage(text, caption, box::kInfo);
  return 0;
}

Code HelpAction(TextSlice arguments) {
  AreaMark mark;
  // Any non-blank argument text shows the about box, with _PRECIS formatted as a decimal.
  if (!arguments.is_error() && !TrimText(arguments, 3).empty()) {
    AboutBox(FormatText(8, "%d", SysIntGet(sysvar::Precis)));
    return 0;
  }
  const TextSlice online = OnlineHelp();
  if (!online.empty()) {
    // OpenPage's code is ignored, and the action answers 0 either way.
    OpenPage(online);
    return 0;
  }
  const TextSlice own = ConcatText(ApplicationPrefix(), T("index.html"));
  TextSlice page = HelpFilePath(own);
  // The application's own page is tried first, then the plain index.html.
  if (page.empty()) page = HelpFilePath(T("index.html"));
  if (page.empty()) {
    ShowMessage(JoinText(MessageText(T("0072")), T("\r\n"), own), MessageText(T("0071")),
                box::kInfo);
    return 0;
  }
  OpenPage(page);
  return 0;
}

}  // namespace rt
