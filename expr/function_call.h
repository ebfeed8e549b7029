// The arguments of a built-in call and the handlers of the functions.
//
// The dispatcher (functions.cc) checks the argument count, evaluates the
// leading arguments each function wants evaluated, from left to right, and
// hands them to the function's handler. An empty argument is absent and
// takes the function's default. A handler leaves its result on top of the
// string area and gives a code; the dispatcher keeps the result alone.
// Readers of arguments give 128 for a value of the wrong type.
#pragma once

#include <cstdint>

#include "foundation/limits.h"
#include "foundation/text_slice.h"

namespace rt {

namespace argkind {
inline constexpr uint8_t Number = 0;
inline constexpr uint8_t Text = 1;
inline constexpr uint8_t Absent = 2;
inline constexpr uint8_t Unevaluated = 3;  // read as written: `raw`
}  // namespace argkind

struct CallArgs {
  TextSlice name;  // the function's name as written
  uint16_t count = 0;
  TextSlice raw[kMaxArguments];    // each argument as written
  TextSlice value[kMaxArguments];  // evaluated values, on the string area
  uint8_t kind[kMaxArguments] = {};
};

using FunctionHandler = Code (*)(const CallArgs& a);

// Argument i (0-based) is given and was evaluated.
bool present(const CallArgs& a, uint16_t i);
// A number argument, or the fallback when absent.
Code argNumber(const CallArgs& a, uint16_t i, int64_t fallback, int64_t* out);
// A number argument rounded to an integer; the fallback is in units.
Code argInteger(const CallArgs& a, uint16_t i, int64_t fallback, int64_t* out);
// argInteger within [low, high], else 168 (DATAOUTBOUND).
Code argInRange(const CallArgs& a, uint16_t i, int64_t fallback, int64_t low, int64_t high,
                int64_t* out);
// A text argument, or the fallback when absent.
Code argText(const CallArgs& a, uint16_t i, TextSlice fallback, TextSlice* out);
// Any argument as text: a number written with _PRECIS decimals (a new
// string-area entry), a text as it is, the fallback when absent.
TextSlice argAsText(const CallArgs& a, uint16_t i, TextSlice fallback);

// Result helpers: push a text (an error value gives its code), a number in
// units (times the scale), a status as a number.
Code resultText(TextSlice t);
Code resultUnits(int64_t units);
// A function that is not available: 148 with its name as error text.
Code notAvailable(const CallArgs& a);

// Functions whose work lies in a layer above the expression language answer
// 148 with their name until that layer installs their handler at start-up.
inline constexpr uint16_t kFileRelFunction = 9;  // FILEREL: relation runs
inline constexpr uint16_t kSortFunction = 22;    // SORT$: sorted lists
inline constexpr uint16_t kMacroFunction = 26;   // MACRO$: bracket expansion
// Replaces the handler of function `number`; false for a number outside the
// list.
bool InstallFunction(uint16_t number, FunctionHandler handler);

// ---- Text (function_text.cc) ----
Code fnSlen(const CallArgs& a);
Code fnChng(const CallArgs& a);
Code fnChrs(const CallArgs& a);
Code fnMask(const CallArgs& a);
Code fnMids(const CallArgs& a);
Code fnTrim(const CallArgs& a);
Code fnEnvelop(const CallArgs& a);
Code fnCheckNumber(const CallArgs& a);
Code fnCheckText(const CallArgs& a);
Code fnExp(const CallArgs& a);
Code fnFlds(const CallArgs& a);
// ---- Lists (function_list.cc) ----
Code fnParmNumber(const CallArgs& a);
Code fnParmText(const CallArgs& a);
// ---- Numbers and loops (function_number.cc) ----
Code fnWork(const CallArgs& a);
Code fnValn(const CallArgs& a);
Code fnAcum(const CallArgs& a);
Code fnSqlChild(const CallArgs& a);
// ---- Environment slots and procedures (function_env.cc) ----
Code fnEnviron(const CallArgs& a);
Code fnSlots(const CallArgs& a);
Code fnExec(const CallArgs& a);
// ---- Files and streams (function_files.cc) ----
Code fnFlen(const CallArgs& a);
Code fnFileSel(const CallArgs& a);
Code fnRead(const CallArgs& a);
Code fnWrite(const CallArgs& a);
// ---- Data files (function_data.cc) ----
Code fnFileFind(const CallArgs& a);
Code fnFileLocate(const CallArgs& a);
Code fnKey(const CallArgs& a);
Code fnIer(const CallArgs& a);
// ---- Dates and times (function_dates.cc) ----
Code fnDate(const CallArgs& a);
Code fnTime(const CallArgs& a);
// FN#VALN with a date type letter (one of "DMYV").
Code datePart(const CallArgs& a, char type);

}  // namespace rt
