// Command line: the argument join, normalisation into slot (0,1)
// and option values.
//
// The normalised command line is a parameter text: the program path, then
// entries /NAME:value separated by single spaces.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

// Option numbers: positions in kOptionList.
namespace opt {
inline constexpr uint16_t Help = 1;
inline constexpr uint16_t ApName = 2;
inline constexpr uint16_t ApStart = 3;
inline constexpr uint16_t DPath = 4;
inline constexpr uint16_t ScrWid = 5;
inline constexpr uint16_t ScrHig = 6;
inline constexpr uint16_t Input = 7;
inline constexpr uint16_t Output = 8;
inline constexpr uint16_t File = 9;
inline constexpr uint16_t Index = 10;
inline constexpr uint16_t Device = 11;
inline constexpr uint16_t Run = 12;
inline constexpr uint16_t Mode = 13;
inline constexpr uint16_t Trace = 14;
inline constexpr uint16_t Config = 15;
inline constexpr uint16_t Host = 16;
inline constexpr uint16_t Database = 17;
inline constexpr uint16_t User = 18;
inline constexpr uint16_t Passw = 19;
}  // namespace opt

inline constexpr const char kOptionList[] =
    "?;HELP,APNAME,APSTART,DPATH,SCRWID,SCRHIG,INPUT,OUTPUT,FILE,INDEX,DEVICE,RUN,MODE,"
    "TRACE,CONFIG,HOST,DATABASE,USER,PASSW";

// The process arguments as one command line: arguments 1..argc-1 joined with
// single spaces (empty ones add nothing); a last byte at or below CR is
// dropped. Argument 1 is the program path (app/main.cc passes it in runtime
// form). On the string area; 146 when it would pass 65535 bytes.
//
// On Linux the shell has already split and unquoted the words, so each one
// is put back as the runtime would have seen it typed on Windows:
// - an option whose value is a native path gets the value in runtime form
//   and quoted (/DPATH:'\srv\apps'), so that neither its "/" nor a ":" ends
//   the value and its case is kept. A value is a native path when it starts
//   with "/" (/DPATH:/srv/apps, -FILE=/tmp/x.txt) or, unquoted and with no
//   drive, holds "/" but no "/" followed by an option name (--DPATH=../apps,
//   but not /TRACE:1/APNAME:X). A value that starts with a drive
//   (/DPATH:C:\apps) is quoted for the same reason;
// - another argument that starts with "/" and holds a second "/" before any
//   ":" or "=" is a native path (a file argument) and is turned into runtime
//   form the same way;
// - a value (or a whole non-option argument) that holds a space, a tab or an
//   unpaired quote outside quotes is quoted, with ' or, when it holds a ',
//   with "; one holding both stays as it is.
TextSlice ArgumentJoin(int argc, const char* const* argv);

// Trims spaces and tabs, replaces "  " by " " outside quotes while a pass
// still changes the text (a double space inside quotes stays), turns " --"
// and then " -" outside quotes into " /", and stores the result in slot
// (0,1).
Code NormalizeCommandLine(TextSlice command_line);

// Item n of the option list; empty for 0 or beyond the list.
TextSlice OptionName(uint16_t n);
// The value of a named entry of the command line (ParamValue mode 3, or
// `mode` as given); when empty, once more with the name in lower case (first
// byte at or below "`") or in upper case.
TextSlice NamedValue(TextSlice name, int mode = 3);
// True when one of the ";"-separated upper-case names stands on the command
// line as an entry, with or without a value (/?, /HELP:1, -help), in any
// case.
bool OptionPresent(TextSlice names);
// The option's value. For option 1 ("?;HELP"), "YES" when it has no value but
// one of its names is present.
TextSlice OptionValue(uint16_t n);
// The option's value unquoted, its case kept, as a new string-area entry:
// for texts whose words are matched exactly, such as the RUN option's action.
TextSlice OptionText(uint16_t n);
// The option value's position in the comma list, or 0 when the option is
// absent or its value is not in the list.
uint16_t OptionPosition(uint16_t n, TextSlice list);
// Item 1 of the command line (the program path), or item 2 with flags bit 1
// (empty when it is an option), trimmed and unquoted; with bit 2 only its
// drive and folder. One new entry.
TextSlice ProgramPathItem(uint16_t flags);

}  // namespace rt
