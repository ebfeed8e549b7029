// Command line: normalisation into slot (0,1) and option values.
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
inline constexpr uint16_t File = 9;
inline constexpr uint16_t Run = 12;
inline constexpr uint16_t Mode = 13;
inline constexpr uint16_t Trace = 14;
}  // namespace opt

inline constexpr const char kOptionList[] =
    "?;HELP,APNAME,APSTART,DPATH,SCRWID,SCRHIG,INPUT,OUTPUT,FILE,INDEX,DEVICE,RUN,MODE,"
    "TRACE,CONFIG,HOST,DATABASE,USER,PASSW";

// Arguments 1..n-1 joined with single spaces; a last byte at or below CR is
// dropped. The result is on the string area.
TextSlice ArgumentJoin(int argc, const char* const* argv);
// Trims, collapses runs of spaces outside quotes, turns " -" and " --" into
// " /", and stores the result in slot (0,1).
Code NormalizeCommandLine(TextSlice command_line);
// Item n of the option list; empty for 0 or beyond the list.
TextSlice OptionName(uint16_t n);
// The value of a named entry of the command line, retried in the other case.
TextSlice NamedValue(TextSlice name);
// The option's value; options 0 and 1 give "YES" when present without value.
TextSlice OptionValue(uint16_t n);
// Item 1 of the command line (the program path), or item 2 with flags bit 1
// (empty when it is an option); with bit 2 only its drive and folder.
TextSlice ProgramPathItem(uint16_t flags);

}  // namespace rt
