// Stepping through a compiled procedure: the core statements, conditions,
// the trace log and the line message of a failed run.
#include "procs/interpreter.h"

#include <cstring>

#include "data/dictionary.h"
#include "data/open_file_list.h"
#include "data/streams.h"
#include "expr/evaluate.h"
#include "expr/numbers.h"
#include "foundation/env_slots.h"
#include "foundation/error_latch.h"
#include "foundation/removed_feature.h"
#include "foundation/string_area.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "foundation/text.h"
#include "params/bracket_expansion.h"
#include "procs/procedures.h"

namespace rt {

namespace {

constexpr uint16_t kTraceBit = 8;
constexpr const char kTraceFile[] = "PrcLog.txt";

CancelQuery g_cancel_query = nullptr;

bool IsExtended(uint16_t kind) {
  return kind >= stmt::FirstExtended && kind <= stmt::LastExtended;
}

// The statement's argument text with its bracketed expressions expanded; a
// text without "[" is used where it lies.
TextSlice Expanded(const CompiledProcedure& p, uint16_t at) {
  const TextSlice text = statementText(p, at);
  if (std::memchr(text.ptr, '[', text.len) == nullptr) return text;
  return ExpandBrackets(text, expand::kPlainSearch, T(""));
}

void Trace(const CompiledProcedure& p, uint16_t kind) {
  if (!SysIntTest(sysvar::Trace, kTraceBit)) return;
  AreaMark mark;
  const TextSlice keyword = keywordOf(kind);
  const TextSlice text = p.position < p.statement_count ? statementText(p, p.position) : T("");
  fileWrite(T(kTraceFile), kStreamHere,
            FormatText(kStatementMessageMax, "%u\t%.*s %.*s\r\n", p.position + 1u, keyword.len,
                       keyword.ptr, text.len, text.ptr));
}

// 1 true, 0 false, or an error of 122 on.
Code Condition(const CompiledProcedure& p, uint16_t at) {
  AreaMark mark;
  const TextSlice text = Expanded(p, at);
  if (text.is_error()) return SliceStatus(text);
  return evaluateCondition(text);
}

// An expression statement. Under kResult its value stays just above the
// run's mark for END.
Code Expression(ProcedureRun* run, uint16_t at) {
  if (!(run->flags & compiledflag::kResult)) {
    AreaMark mark;
    const TextSlice text = Expanded(run->p, at);
    return text.is_error() ? SliceStatus(text) : execute(text);
  }
  Release(run->mark);
  const TextSlice text = Expanded(run->p, at);
  if (text.is_error()) return SliceStatus(text);
  const Code code = evaluate(text);
  if (code >= err::FirstError) return code;
  run->number = code == 0;
  if (code > 1) {
    Release(run->mark);  // a status leaves a value of no known kind
  } else if (Mark() != run->mark + 1 && ReleasePush(run->mark, Top()).is_error()) {
    return err::OutOfMemory;
  }
  return 0;
}

// END under kResult: the kept value as text on the results.
Code PushResult(const ProcedureRun& run) {
  AreaMark mark;
  TextSlice value = T("");
  if (Mark() > run.mark) value = run.number ? numberToText(valueOf(Top()), precision()) : Top();
  if (value.is_error()) return SliceStatus(value);
  return EnvPush(kGroupProcedureResults, value);
}

// A statement of kind 0 to 17, its position already past it.
Code Execute(ProcedureRun* run, StatementEntry s, uint16_t at) {
  CompiledProcedure& p = run->p;
  Code truth = 1;
  switch (s.kind) {
    case stmt::Expression:
      return Expression(run, at);
    case stmt::Goto:
    case stmt::Loop:
    case stmt::Else:
      p.position = s.target;
      return 0;
    case stmt::Gosub:
      if (p.gosub_depth == kMaxGosubDepth) return err::OutOfMemory;
      p.gosub_stack[p.gosub_depth++] = p.position;
      p.position = s.target;
      return 0;
    case stmt::Call: {
      AreaMark mark;
      const TextSlice text = Expanded(p, at);
      if (text.is_error()) return SliceStatus(text);
      const uint16_t first = FindChar(text, ' ', false);
      const TextSlice call = first == NotFound ? text : MakeText(text.ptr, first);
      const TextSlice rest =
          first == NotFound ? T("") : MakeText(text.ptr + first + 1, text.len - first - 1u);
      const uint16_t second = FindChar(rest, ' ', false);
      return callProcedure(call, second == NotFound ? rest : MakeText(rest.ptr, second), 0);
    }
    case stmt::Return:
      p.position = p.gosub_depth > 0 ? p.gosub_stack[--p.gosub_depth] : p.statement_count;
      return 0;
    case stmt::LocalVars: {
      AreaMark mark;
      const TextSlice text = Expanded(p, at);
      return text.is_error() ? SliceStatus(text) : assignLocals(text);
    }
    case stmt::LoopWhile:
    case stmt::LoopUntil:
    case stmt::If:
    case stmt::IfTrue:
    case stmt::DoWhile:
    case stmt::IfFalse:
    case stmt::DoUntil:
      truth = Condition(p, at);
      if (truth > 1) return truth;
      // LOOP_WHILE goes back on true, LOOP_UNTIL on false; the openers jump
      // past their block on false, IF_FALSE and DO_UNTIL on true.
      if ((s.kind == stmt::LoopWhile || s.kind == stmt::IfFalse || s.kind == stmt::DoUntil) ==
          (truth == 1)) {
        p.position = s.target;
      }
      return 0;
    default:  // ENDIF, DO
      return 0;
  }
}

// The line message of a failed run: the statement's number, its keyword when
// it is an extended one, and its argument text as written.
void NameFailingStatement(const CompiledProcedure& p) {
  AreaMark mark;
  const uint16_t number = p.position;
  const uint16_t at = number > 0 ? static_cast<uint16_t>(number - 1) : 0;
  const bool known = at < p.statement_count;
  const uint16_t kind = known ? p.statements[at].kind : 0;
  const TextSlice keyword = IsExtended(kind) ? keywordOf(kind) : T("");
  const TextSlice text = known ? statementText(p, at) : T("");
  SetErrorText(0,
               FormatText(kStatementMessageMax, "Line: %u (+ remmarks):\r\n%.*s %.*s", number,
                          keyword.len, keyword.ptr, text.len, text.ptr),
               true);
}

// Puts back the sets of open data files the run left behind. Data files
// defined during the run cannot be dropped again (a removed feature); that
// is only noted when the run itself has no error text to keep.
void PutBackOpenFiles(uint16_t depth, uint8_t files, Code result) {
  while (EnvCount(kOpenFileStates) > depth) {
    if (OpenFileList(T("RESTORE")).code != 0) return;
  }
  if (fileCount() > files && result == 0) FeatureRemoved("TempStruct");
}

}  // namespace

void SetCancelQuery(CancelQuery query) {
  g_cancel_query = query;
}

Code stepStatements(ProcedureRun* run) {
  CompiledProcedure& p = run->p;
  uint16_t kind;
  Code code = 0;
  do {
    const StatementEntry s =
        p.position < p.statement_count ? p.statements[p.position] : StatementEntry{stmt::End, 0};
    Trace(p, s.kind);
    if (s.kind == stmt::End && (run->flags & compiledflag::kResult)) {
      if (Code pushed = PushResult(*run)) return pushed;
    }
    if (g_cancel_query != nullptr) {
      const Code cancel = g_cancel_query();
      if (cancel >= err::UserCanceled) return cancel;
    }
    if (s.kind >= stmt::End) return s.kind;
    const uint16_t at = p.position++;
    code = Execute(run, s, at);
    kind = s.kind;
  } while (code < err::UserCanceled && p.position < p.statement_count);
  return code >= err::UserCanceled ? code : kind;
}

Code runCompiled(ProcedureRun* run) {
  CompiledProcedure& p = run->p;
  const uint16_t open_depth = EnvCount(kOpenFileStates);
  const uint8_t files = fileCount();
  run->mark = Mark();
  Code result = 0;
  uint16_t stop;
  do {
    ClearErrors();
    stop = stepStatements(run);
    if (stop >= err::UserCanceled) {
      result = stop;
    } else if (IsExtended(stop)) {
      const uint16_t at = p.position++;
      AreaMark mark;
      const TextSlice text = Expanded(p, at);
      result = text.is_error() ? SliceStatus(text) : runExtended(stop, text);
    }
  } while (result == 0 && IsExtended(stop));
  Release(run->mark);
  if (result <= err::FirstError && (run->flags & compiledflag::kWholeRun)) {
    PutBackOpenFiles(open_depth, files, result);
  }
  if (result != 0) {
    LatchError(1, mod::ExecRunTime, result, result);
    NameFailingStatement(p);
  }
  p.error_code = result;
  return result;
}

}  // namespace rt
