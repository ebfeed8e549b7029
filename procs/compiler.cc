// The procedure compiler: pass 1 sorts a file's lines into statements,
// labels and function headers; the result is packed into one block; pass 2
// resolves jumps and matches blocks on the packed table.
#include <cstring>
#include <string>
#include <vector>

#include "data/streams.h"
#include "foundation/blocks.h"
#include "foundation/callbacks.h"
#include "foundation/env_slots.h"
#include "foundation/error_latch.h"
#include "foundation/string_area.h"
#include "foundation/text.h"
#include "params/definition_files.h"
#include "paths/folders.h"
#include "procs/compiled_procedure.h"
#include "procs/procedures.h"

namespace rt {

namespace {

// The file line where compiling last failed, and 0 after a successful compile; compileErrorLine
// returns it.
uint32_t g_error_line = 0;

// Keeping the whole block within 65535 bytes lets the uint16 offsets in ArgumentPlace reach every
// argument.
constexpr uint32_t kMaxCompiledSize = 65535;

// What pass 1 gathers; labels live only while compiling.
struct Gathered {
  std::vector<StatementEntry> statements;
  std::vector<ArgumentPlace> places;
  std::string arguments;  // NUL-joined
  // Parallel to label_at, which holds the index of the statement that follows each label.
  std::vector<std::string> labels;
  std::vector<uint16_t> label_at;
  // Only counted, to bound the label list; the names themselves are never joined.
  uint32_t label_chars = 0;  // of the comma-joined label list
  std::string function_names;
  std::vector<uint16_t> function_starts;
  std::vector<uint32_t> lines;  // each statement's file line
  uint32_t line = 0;            // the file line being taken

  // The same sum that Pack allocates: the two per-statement tables, the function starts, and both
  // texts.
  uint32_t CompiledSize() const {
    return static_cast<uint32_t>(
        statements.size() * (sizeof(StatementEntry) + sizeof(ArgumentPlace)) +
        function_starts.size() * sizeof(uint16_t) + function_names.size() + arguments.size());
  }
  uint16_t Made() const { return static_cast<uint16_t>(statements.size()); }
};

bool HoldsComma(TextSlice name) {
  return std::memchr(name.ptr, ',', name.len) != nullptr;
}

Code NameWithComma(TextSlice name) {
  return SetErrorText(err::SyntaxError, name, false);
}

// Adds `name` to a comma-joined list of at most kProcedureNameList
// characters; false when it no longer fits.
bool FitsNameList(uint32_t* chars, TextSlice name) {
  // Adds a comma before every name but the first. Example: 5 chars plus a 3-char name gives 9; 0
  // plus 3 gives 3.
  const uint32_t grown = *chars + (*chars != 0 ? 1 : 0) + name.len;
  if (grown > kProcedureNameList) return false;
  *chars = grown;
  return true;
}

Code TakeLabel(Gathered* g, TextSlice name) {
  if (HoldsComma(name)) return NameWithComma(name);
  if (g->labels.size() >= kMaxLabels) return err::OutOfMemory;
  // A label that no longer fits is not stored and no error is set, so a jump to it fails later
  // with "not found".
  if (!FitsNameList(&g->label_chars, name)) return 0;
  g->labels.emplace_back(name.ptr, name.len);
  g->label_at.push_back(g->Made());
  return 0;
}

Code TakeFunction(Gathered* g, TextSlice name) {
  if (HoldsComma(name)) return NameWithComma(name);
  if (g->function_starts.size() >= kMaxProcedureFunctions) return err::OutOfMemory;
  uint32_t chars = static_cast<uint32_t>(g->function_names.size());
  if (!FitsNameList(&chars, name)) return 0;
  if (!g->function_names.empty()) g->function_names += ',';
  g->function_names.append(name.ptr, name.len);
  // A function starts at the next statement made.
  g->function_starts.push_back(g->Made());
  return 0;
}

// Pass 1 for one line.
Code TakeLine(Gathered* g, TextSlice line) {
  line = TrimText(line, 3);
  // Empty lines and lines starting with ';', '#' or '/' make no statement.
  if (line.empty() || std::memchr(";#/", line.ptr[0], 3) != nullptr) return 0;
  const uint16_t space = FindChar(line, ' ', false);
  const TextSlice word = space == NotFound ? line : MakeText(line.ptr, space);
  const TextSlice rest =
      space == NotFound ? T("") : TrimText(MakeText(line.ptr + space, line.len - space), 3);
  // ":name" records a label for the next statement.
  if (word.ptr[0] == ':') return TakeLabel(g, MakeText(word.ptr + 1, word.len - 1u));
  const uint16_t kind = keywordKind(word);
  if (kind == stmt::DefFn) return TakeFunction(g, rest);
  // An expression statement keeps its whole line; a keyword statement keeps only the text after
  // the keyword.
  const TextSlice text = kind == stmt::Expression ? line : rest;
  // A NUL precedes every argument except the first, so each place's start skips its separator.
  if (!g->statements.empty()) g->arguments += '\0';
  g->places.push_back(ArgumentPlace{static_cast<uint16_t>(g->arguments.size()), text.len});
  g->arguments.append(text.ptr, text.len);
  g->statements.push_back(StatementEntry{kind, 0});
  g->lines.push_back(g->line);
  return g->CompiledSize() > kMaxCompiledSize ? err::OutOfMemory : 0;
}

// The one block of the compiled form, filled from what pass 1 gathered.
Code Pack(const Gathered& g, CompiledProcedure* p) {
  const uint32_t size = g.CompiledSize();
  if (size > kMaxCompiledSize) return err::OutOfMemory;
  // An empty procedure still gets one byte, so its registered record has a non-null block, which
  // marks it as used.
  char* block = BlockAlloc(kTagProcedures, size != 0 ? size : 1, 0);
  if (block == nullptr) return err::OutOfMemory;
  // Copies each part in turn and returns where it landed; after the first copy, `block` points
  // past the start.
  const auto put = [&block](const void* data, size_t n) {
    if (n != 0) std::memcpy(block, data, n);
    char* at = block;
    block += n;
    return at;
  };
  // Set before any copy, so the record holds the block's start.
  p->block = block;
  p->statement_count = g.Made();
  p->function_count = static_cast<uint16_t>(g.function_starts.size());
  p->statements = reinterpret_cast<StatementEntry*>(
      put(g.statements.data(), g.statements.size() * sizeof(StatementEntry)));
  p->places = reinterpret_cast<const ArgumentPlace*>(
      put(g.places.data(), g.places.size() * sizeof(ArgumentPlace)));
  p->function_starts = reinterpret_cast<const uint16_t*>(
      put(g.function_starts.data(), g.function_starts.size() * sizeof(uint16_t)));
  p->function_names = MakeText(put(g.function_names.data(), g.function_names.size()),
                               static_cast<uint32_t>(g.function_names.size()));
  p->arguments = MakeText(put(g.arguments.data(), g.arguments.size()),
                          static_cast<uint32_t>(g.arguments.size()));
  return 0;
}

// `line` here is the 1-based statement number.
Code LabelNotFound(TextSlice name, uint16_t line) {
  AreaMark mark;
  return SetErrorText(
      err::SyntaxError,
      FormatText(kStatementMessageMax, "\r\nLabel '%.*s' in line %u (+ remmarks) not found",
                 name.len, name.ptr, line),
      true);
}

Code CloserWithoutOpener(uint16_t line) {
  AreaMark mark;
  return SetErrorText(err::SyntaxError,
                      FormatText(255,
                                 "\r\nFinal of Conditional or loop without \r\nBegin (Loop, "
                                 "Endif...) in line %u (+ remmarks)",
                                 line),
                      true);
}

// Pass 2: jump targets and blocks. An opener still open at the end takes the
// end of the procedure as its target, so that it never jumps back.
Code Resolve(CompiledProcedure* p, const Gathered& g) {
  // A stack of the 0-based indexes of statements still open.
  std::array<uint16_t, kMaxOpenBlocks> open{};
  uint16_t depth = 0;
  StatementEntry* s = p->statements;
  for (uint16_t i = 1; i <= p->statement_count; i++) {
    const uint16_t at = static_cast<uint16_t>(i - 1);
    const uint16_t kind = s[at].kind;
    if (kind == stmt::Goto || kind == stmt::Gosub) {
      const TextSlice name = statementText(*p, at);
      uint16_t k = 0;
      while (k < g.labels.size() && View(name) != g.labels[k]) k++;
      if (k == g.labels.size()) {
        g_error_line = g.lines[at];
        return LabelNotFound(name, i);
      }
      s[at].target = g.label_at[k];
    }
    // ENDIF through ELSE close the innermost opener. Example: IF at 0, ENDIF at 2 (i=3): the IF's
    // target becomes 3, the statement after ENDIF, and the ENDIF's target becomes 0.
    if (kind >= stmt::EndIf && kind <= stmt::Else) {
      g_error_line = g.lines[at];
      if (depth == 0) {
        return CloserWithoutOpener(i);
      }
      const uint16_t opener = open[--depth];
      s[opener].target = i;
      s[at].target = opener;
    }
    // ELSE through DO open a block; ELSE also closed one, so an IF's target lands just after its
    // ELSE.
    if (kind >= stmt::Else && kind <= stmt::Do) {
      g_error_line = g.lines[at];
      if (depth == kMaxOpenBlocks) return err::OutOfMemory;
      open[depth++] = at;
    }
  }
  while (depth > 0) s[open[--depth]].target = p->statement_count;
  return 0;
}

Code Compile(TextSlice path, TextSlice name) {
  Gathered g;
  // The line number is stored before each line is taken, so a pass-1 error reports that line.
  const Code read = ForEachLine(path, [&g](TextSlice line, uint32_t number) {
    g.line = number;
    return TakeLine(&g, line);
  });
  g_error_line = g.line;
  // err::Any from the reader is reported as file-not-found under the name given.
  if (read == err::Any) return SetErrorText(err::FileNotFound, name, false);
  if (read != 0) return read;
  CompiledProcedure p;
  if (Code code = Pack(g, &p)) return code;
  Code code = Resolve(&p, g);
  if (code == 0) {
    g_error_line = 0;
    code = registerProcedure(p);
  }
  // Codes above the handle range are errors, and the block has not been registered, so it is freed
  // here.
  if (code > kMaxProcedureHandle) BlockFree(kTagProcedures, p.block);
  return code;
}

}  // namespace

uint32_t compileErrorLine() {
  return g_error_line;
}

Code compileProcedureFile(TextSlice name) {
  InstallProcedureRunner();
  g_error_line = 0;
  AreaMark mark;
  // Searches the data folders stored in environment slot kDataFolders.
  const TextSlice path = FindInFolders(EnvGet(0, slot::kDataFolders), name);
  Code code;
  if (path.is_error()) {
    code = SliceStatus(path);
  } else if (path.empty() || fileSize(path) == 0) {
    code = SetErrorText(err::FileNotFound, name, false);
  } else {
    code = Compile(path, name);
  }
  // Errors are latched for the compiler module; a handle is returned unchanged.
  if (code > kMaxProcedureHandle) LatchError(1, mod::ExecCompiler, code, code);
  return code;
}

}  // namespace rt
