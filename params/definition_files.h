// Definition files: NAME.EXT in the application's folders, read as keyed
// lines into an environment group (the line queue, group 37, for most).
//
// Each line belongs to one object by a key whose place depends on the line
// kind, fixed per file use (kinds 0..6; a larger kind reads as 0). The key is
// plain decimal once every blank in it reads as "0": " 7" and "07" are key 7,
// and a key holding anything else ("On", "Si") matches no wanted key. A line
// is read whole: one longer than kDefinitionLineMax is an error naming the
// file and the line, never cut and never read as two.
//
// Loaders consume exactly the lines they appended, the newest ones of the
// group, and remove them when they stop early, so lines left by another load
// are never taken for their own.
#pragma once

#include <cstdint>
#include <functional>

#include "foundation/text_slice.h"

namespace rt {

// Extensions by use; a definition file's kind k names item k.
inline constexpr const char kDefinitionExtensions[] =
    "PPN,PAN,STP,DAT,DAT,PDC,PRX,KVA,PMT,PDF,TXT,PDI,HLP,CFG";
namespace defext {
inline constexpr uint16_t Ppn = 1;  // parameter blocks
inline constexpr uint16_t Pan = 2;  // screen lines
inline constexpr uint16_t Pmt = 9;  // menus
}  // namespace defext

// Line kinds.
namespace linekind {
inline constexpr uint16_t Whole = 0;      // key 0, the whole line
inline constexpr uint16_t Parameter = 1;  // key 0-1, data from 3
inline constexpr uint16_t Screen = 2;     // key 1-2, data from 3 without the last character
}  // namespace linekind

inline constexpr uint16_t kLineQueue = 37;
inline constexpr uint32_t kDefinitionLineMax = 4096;

// name "." extension k; an empty name stays empty. New string-area entries.
TextSlice DefinitionFileName(TextSlice name, uint16_t k);
// The same inside the definition folder (the first data folder of slot (0,5)).
TextSlice DefinitionPath(TextSlice name, uint16_t k);

// What a load did: code 0 with the count of lines appended; err::Any when
// the file cannot be opened or no line matched; an error of 128 or more
// (146 for a line too long, 159 when the group is full, 130 on a read
// error) with the file and line as error text. Only code 0 leaves lines.
struct LineLoad {
  Code code = err::Any;
  uint16_t count = 0;
};

// Appends to `group` the data part of every line whose key is `key`, in file
// order. A name without a folder is looked for as given, then in the data
// folders.
LineLoad LoadKeyedLines(TextSlice file, uint16_t kind, uint16_t key, uint16_t group);
// Hands each line of the file at `path` (lines end at CR LF, LF or CR), with
// its 1-based number, to `take` until it gives a code. 0 after the last line;
// err::Any when the file cannot be opened; `take`'s code; 146 for a line
// longer than kDefinitionLineMax and 130 on a read error, with the file and
// line as error text.
Code ForEachLine(TextSlice path, const std::function<Code(TextSlice line, uint32_t number)>& take);
// Drops the `count` newest lines of the line queue, then appends every line
// of the file to it.
LineLoad LoadWholeFile(TextSlice file, uint16_t count);

// Line i (0 = the oldest) of the `count` newest entries of the group: a view
// into the arena, valid until the next change of any slot.
TextSlice NewestLine(uint16_t group, uint16_t count, uint16_t i);
// Removes the `count` newest entries of the group.
void DropNewestLines(uint16_t group, uint16_t count);

}  // namespace rt
