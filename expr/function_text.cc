// Text functions: lengths, changes, pieces, trimming, masks, evaluation of
// texts, templates and the values of named operands.
#include "data/dictionary.h"
#include "data/record_buffers.h"
#include "expr/arrays.h"
#include "expr/evaluate.h"
#include "expr/function_call.h"
#include "expr/numbers.h"
#include "expr/variables.h"
#include "format/edit_mask.h"
#include "foundation/callbacks.h"
#include "foundation/lists.h"
#include "foundation/text.h"

namespace rt {

namespace {

// Keyword gives the 1-based position in this list, so UCASE is 1, LCASE 2, CLEAN 3 and FILTER 4;
// any other mode text reaches the default branch of fnChng and is used as the text to replace.
constexpr const char kChangeModes[] = "UCASE,LCASE,CLEAN,FILTER";
// Positions 1 to 3 are passed unchanged to TrimText as its mode number, so fnTrim's default
// BOTHTRIM reaches TrimText as mode 3.
constexpr const char kTrimModes[] = "LEFTTRIM,RIGHTRIM,BOTHTRIM,FIT";
// FIT's position in kTrimModes; fnTrim sends it to NormalizeWord instead of TrimText.
constexpr uint16_t kTrimFit = 4;
// The character code used by ENVELOP$ when its second argument is absent or blank.
constexpr int64_t kDefaultEnvelope = '"';

// The keyword's position in the list, looked up upper-cased; 0 when absent.
uint16_t Keyword(const char* list, TextSlice word) {
  AreaMark mark;
  // For example, Keyword(kTrimModes, "fit") upper-cases the word and answers 4.
  return ListFind(T(list), CaseText(word, 1), ',');
}

// Evaluates the text as an expression and leaves its value as the wanted type.
Code CheckExpression(const CallArgs& a, bool text) {
  TextSlice expression;
  // The argument was already evaluated once by callFunction (CHK# and CHK$ evaluate their first
  // argument), so its value is itself an expression text that is evaluated a second time here:
  // CHK#("1+2") gives 3.
  if (Code code = argText(a, 0, T(""), &expression)) return code;
  const Code code = evaluate(expression);
  if (code >= err::FirstError) return code;
  const bool is_text = code == 1;
  // A number is turned into text with precision() decimals; a value that is already of the wanted
  // kind stays as evaluate left it on top.
  if (text && !is_text) return resultText(topToText());
  if (!text && is_text) {
    int64_t v;
    if (Code c = textToNumber(Top(), &v)) return c;
    return pushValue(v);
  }
  // Status codes above 1 but below the error range pass through unchanged; 1, which only marks a
  // text result, becomes 0.
  return code > 1 ? code : 0;
}

}  // namespace

Code fnSlen(const CallArgs& a) {
  TextSlice t;
  if (Code code = argText(a, 0, T(""), &t)) return code;
  // The length is an integer count, so resultUnits multiplies it by the scale: "abc" gives 3, held
  // as 300 at precision 2.
  return resultUnits(t.len);
}

Code fnChng(const CallArgs& a) {
  TextSlice t, mode;
  if (Code code = argText(a, 0, T(""), &t)) return code;
  if (Code code = argText(a, 1, T(""), &mode)) return code;
  // The third argument may be a number; argAsText writes it with the current precision so it can
  // serve as a text.
  const TextSlice first = argAsText(a, 2, T(""));
  switch (Keyword(kChangeModes, mode)) {
    case 1:
      return resultText(CaseText(t, 1));
    case 2:
      return resultText(CaseText(t, 2));
    case 3:
      return resultText(CollapseRuns(t, ' ', true));
    case 4:
      // FILTER needs its third argument; with only that one the text keeps just the characters it
      // lists, and with a fourth as well the characters of the third are translated into those of
      // the fourth.
      if (!present(a, 2)) return err::SyntaxError;
      if (!present(a, 3)) return resultText(KeepChars(t, first));
      return resultText(TranslateChars(t, CText(first), CText(argAsText(a, 3, T("")))));
    default:
      // The mode is the text searched for and the third argument its replacement.
      return resultText(ReplaceText(t, mode, first, true));
  }
}

Code fnChrs(const CallArgs& a) {
  int64_t count;
  // The count is read before the character and defaults to 1; the fallback is range-checked as
  // well.
  if (Code code = argInRange(a, 1, 1, 0, kMaxTextLength, &count)) return code;
  TextSlice unit;
  if (present(a, 0) && a.kind[0] == argkind::Number) {
    int64_t c;
    // A numeric first argument is a character code in 0..255, and a text is repeated whole.
    if (Code code = argInRange(a, 0, 0, 0, 255, &c)) return code;
    unit = CharText(static_cast<char>(c));
  } else {
    unit = argAsText(a, 0, T(""));
  }
  return resultText(RepeatText(unit, static_cast<uint16_t>(count)));
}

Code fnMask(const CallArgs& a) {
  TextSlice mask;
  int64_t type;
  if (Code code = argText(a, 0, T(""), &mask)) return code;
  // The type defaults to kMaskAnyType; the value comes through argAsText, so a number is masked in
  // its written form.
  if (Code code = argInRange(a, 2, kMaskAnyType, 0, 65535, &type)) return code;
  return resultText(applyMask(mask, argAsText(a, 1, T("")), static_cast<uint16_t>(type)));
}

Code fnMids(const CallArgs& a) {
  TextSlice t;
  int64_t start, count;
  if (Code code = argText(a, 0, T(""), &t)) return code;
  if (Code code = argInteger(a, 1, 1, &start)) return code;
  if (Code code = argInteger(a, 2, kMaxTextLength, &count)) return code;
  if (count <= 0) return Push(T(""));
  // A start past the end gives the empty text. Otherwise, for example, a start of 2 and a count of
  // 3 become from 1 and n 3.
  if (start > static_cast<int64_t>(t.len)) return Push(T(""));
  // 1-based from the start; negative from the end; 0 as 1.
  const int32_t from = start > 0    ? static_cast<int32_t>(start - 1)
                       : start == 0 ? 0
                                    : static_cast<int32_t>(start < -65535 ? -65535 : start);
  // Both bounds are clamped to 16 bits so the casts cannot wrap: a count of 70000 is taken as
  // 65535.
  const auto n = static_cast<uint16_t>(count > 65535 ? 65535 : count);
  return Push(SubText(t, from, n));
}

Code fnTrim(const CallArgs& a) {
  TextSlice mode;
  // The mode is read before the text and defaults to BOTHTRIM, so FN$TRIM(t) trims both sides; an
  // unknown mode is a syntax error.
  if (Code code = argText(a, 1, T("BOTHTRIM"), &mode)) return code;
  const TextSlice t = argAsText(a, 0, T(""));
  const uint16_t m = Keyword(kTrimModes, mode);
  if (m == 0) return err::SyntaxError;
  if (m == kTrimFit) return resultText(NormalizeWord(t));
  return Push(TrimText(t, m));
}

Code fnEnvelop(const CallArgs& a) {
  TextSlice t;
  int64_t c;
  if (Code code = argText(a, 0, T(""), &t)) return code;
  if (Code code = argInRange(a, 1, kDefaultEnvelope, 0, 255, &c)) return code;
  return resultText(Enclose(t, static_cast<char>(c)));
}

Code fnCheckNumber(const CallArgs& a) {
  return CheckExpression(a, false);
}

Code fnCheckText(const CallArgs& a) {
  return CheckExpression(a, true);
}

Code fnExp(const CallArgs& a) {
  TextSlice result;
  if (Code code = argText(a, 0, T(""), &result)) return code;
  // Only the template is evaluated; the other arguments are raw texts, trimmed, and put in place
  // of $1_, $2_ and so on in order. The closing underscore keeps "$1_" from matching inside
  // "$11_".
  for (uint16_t k = 1; k < a.count; k++) {
    const TextSlice pattern = FormatText(16, "$%u_", static_cast<unsigned>(k));
    result = ReplaceText(result, pattern, TrimText(a.raw[k], 3), true);
    if (result.is_error()) return SliceStatus(result);
  }
  return Push(result);
}

Code fnFlds(const CallArgs& a) {
  // FN$FLDS evaluates none of its arguments, so the name is its raw text and the place is
  // evaluated here only when given and not blank; otherwise it is 1.
  const TextSlice name = TrimText(a.raw[0], 3);
  int64_t place = 1;
  if (a.count > 1 && !TrimText(a.raw[1], 3).empty()) place = evaluateInteger(a.raw[1]);
  if (name.empty()) return err::SyntaxError;
  if (FindChar(name, '{', true) != NotFound) {
    // The place is checked only for field references, where it chooses the record buffer read.
    if (place < buffer::kWorking || place > buffer::kPair) return err::DataOutBound;
    FieldInfo info;
    if (Code code = fieldReference(name, &info)) return code;
    if (info.field == 0) return err::SyntaxError;
    return resultText(fieldView(info.file, info.field, static_cast<uint16_t>(place)));
  }
  const VariableRef ref = lookup(name);
  if (ref.kind == var::Array) {
    const ExpCursor element = scan(init(name));
    if (element.error != 0) return element.error;
    if (Code code = readElement(element)) return code;
    // readElement leaves the element on top; a number is converted, and callFunction keeps only
    // the top entry, so the numeric entry below it is released.
    return (element.kind & kinds::Text) ? 0 : resultText(topToText());
  }
  if (ref.kind != var::None && ref.index != NotFound) {
    if (Code code = read(name)) return code;
    return ref.kind == var::Text ? 0 : resultText(topToText());
  }
  // Names that are neither fields nor variables go to the resolver in the callback slot; without
  // one, or when it answers an error or an empty text, the name is a syntax error.
  auto* hook = CallbackGetAs<TextSlice(TextSlice, uint16_t)>(kFieldResolverSlot);
  if (hook == nullptr) return err::SyntaxError;
  const TextSlice value = hook(name, static_cast<uint16_t>(place & 0xFFFF));
  if (value.is_error() || value.empty()) return err::SyntaxError;
  return Push(value);
}

}  // namespace rt
