// The extended statements (ACCEPT ... SYSTEM): their arguments evaluated and
// handed to the handlers that the layers above install. FILESELECT is the
// procedures' own: it applies a set of open data files.
#include <algorithm>
#include <array>

#include "data/open_file_list.h"
#include "expr/arguments.h"
#include "expr/evaluate.h"
#include "expr/numbers.h"
#include "expr/scanner.h"
#include "foundation/error_latch.h"
#include "foundation/string_area.h"
#include "foundation/text.h"
#include "procs/interpreter.h"
#include "procs/procedures.h"

namespace rt {

namespace {

std::array<StatementHandler, kStatementHandlers> g_handlers{};

// Evaluates one argument into `out`; its value stays on the string area.
Code Evaluate(TextSlice expression, StatementArgument* out) {
  const Code code = evaluate(expression);
  if (code >= err::FirstError) return code;
  out->text = code != 0;
  if (out->text) {
    out->value = Top();
    return 0;
  }
  const int64_t v = valueOf(Top());
  out->integer = RoundDiv(v, scale());
  out->value = numberToText(v, precision());
  return out->value.is_error() ? SliceStatus(out->value) : 0;
}

// FILESELECT list: the data files of the list opened as one set (a file, or
// "file;mode", an argument each), "RESTORE" the set before it. A set the run
// leaves is put back when the run ends.
Code FileSelect(uint16_t count, const StatementArgument* args) {
  AreaMark mark;
  TextSlice list = T("");
  for (uint16_t i = 0; i < count; i++) {
    list = i == 0 ? args[i].value : JoinText(list, T(","), args[i].value);
    if (list.is_error()) return SliceStatus(list);
  }
  return OpenFileList(list).code;
}

}  // namespace

Code SetStatementHandler(uint16_t slot, StatementHandler handler) {
  if (slot >= g_handlers.size()) return err::DataOutBound;
  g_handlers[slot] = handler;
  return 0;
}

Code runExtended(uint16_t kind, TextSlice text) {
  const bool handled =
      kind == stmt::FileSelect || std::any_of(g_handlers.begin(), g_handlers.end(),
                                              [](StatementHandler h) { return h != nullptr; });
  if (!handled) return err::FeatureRemoved;
  AreaMark mark;
  const ExpCursor list = init(text);
  if (list.error != 0) return list.error;
  const ArgumentList split = splitArguments(list);
  if (split.error != 0) return split.error;
  if (split.count > kMaxArguments) return err::SyntaxError;
  std::array<StatementArgument, kMaxArguments> args{};
  for (uint16_t i = 0; i < split.count; i++) {
    const TextSlice item = MakeText(list.text + split.spans[i].start, split.spans[i].length);
    if (Code code = Evaluate(item, &args[i])) return code;
  }
  if (kind == stmt::FileSelect) return FileSelect(split.count, args.data());
  for (StatementHandler handler : g_handlers) {
    if (handler == nullptr) continue;
    const Code code = handler(kind, split.count, args.data());
    if (code != err::FeatureRemoved) return code;
  }
  return err::FeatureRemoved;
}

}  // namespace rt
