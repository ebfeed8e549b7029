/*
 * Runs CLCUSR and then CLCFIX with _ADMSTAT's bit 2 set. An error in the first file skips the
 * second, and the evaluator is reset either way.
 */
#include "shell/startup_files.h"

#include "expr/evaluate.h"
#include "foundation/string_area.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"

namespace rt {

Code runStartupFiles() {
  SysIntSetBits(sysvar::AdmStat, 2, true);
  Code code = runExpressionFile(T("%APNAME%CLCUSR.DAT"), 0);
  if (code == 0) code = runExpressionFile(T("%APNAME%CLCFIX.DAT"), 0);
  AreaMark mark;
  evaluate(T(""));  // resets the evaluator
  return code;
}

}  // namespace rt
