// The about box and help: local help pages, keyed help files and the Help
// action that the menus' help command runs.
//
// Showing a page would start a child process, a removed feature here: a
// page found is "opened" with that answer (148), which the help operations
// ignore, so nothing is shown; a page not found is reported in a box.
#pragma once

#include "foundation/text_slice.h"

namespace rt {

// Message 0076 filled with the runtime's and application's details and
// `text`, at most 1024 characters, in an information box captioned with
// message 0075.
void AboutBox(TextSlice text);

// Opening a page in a viewer: 148 with the error text "ProcessChild".
Code OpenPage(TextSlice path);

// The help file `name` (empty: the application prefix and "HELP.HLP") in
// the folders of slot (0,5), then of slot (0,7), as given and then as the
// current language's file name; a name found without a folder is joined to
// the current folder. Empty when not found. One new string-area entry.
TextSlice HelpFilePath(TextSlice name);

// "FILE,KEY": the lines of that key of the help file (line kind 1 for keys up
// to 100, kind 3 above) in an information box: the first line is the
// caption, the others joined with CR LF the text. 164 naming the file when
// no line is found.
Code HelpPageBox(TextSlice reference);

// Arguments given: the about box with the text of _PRECIS. Otherwise the
// application's online help folder (the second ":" item of the application
// name under CORVANE_ONLINE_HELP) or its local pages "<prefix>index.html",
// then "index.html", are opened; with no page found, a box with message
// 0072 and the name, captioned with message 0071. Always 0.
Code HelpAction(TextSlice arguments);

}  // namespace rt
