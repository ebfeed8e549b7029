// The names of the runtime error codes.
#include "foundation/messages.h"

namespace rt {
namespace {

// Codes below this value, including Undefined and all statuses and warnings, have no entry and get
// "Undefined".
constexpr Code kFirstNamed = 122;

// Names of codes 122..185, in order; 182 has none.
constexpr const char* kErrorNames[] = {
    "User Canceled",
    "Null Expression",
    "Undef.Warning",
    "Type Warning",
    "Bad user data",
    "Out of Data",
    "Type Mismatch",
    "Loop Failure",
    "Disk I/O",
    "File I/O",
    "Procedure Execution",
    "PRCSTCKERROR",
    "TRANSUPERROR",
    "VARHANDLERROR",
    "DISKREADERROR",
    "DISKWRITERROR",
    "DISKOPENERROR",
    "NETACCESERROR",
    "BADEXPRESION",
    "INTERNALERROR",
    "FARHEAPINIERR",
    "Screen Environ",
    "INDEXCMDERROR",
    "OUTOFMEMORY",
    "STRINGTOOLONG",
    "SINTAXERROR",
    "FEATUREREMOVED",
    "DIMSTRUCERROR",
    "BADSTRINGTYPE",
    "BADFILENUMBER",
    "FORMATFAILURE",
    "STRCONCATERR",
    "MEMORYALLOCERR",
    "EXPCALCERROR",
    "LOADSTRERROR",
    "VARNAMEERROR",
    "BADCOMMANDLINE",
    "STROUTBOUND",
    "MEMTESTERROR",
    "FILEOUTBOUND",
    "SQLERROR",
    "BADINPUTDATA",
    "File Not Found",
    "File Exist",
    "File Opening",
    "CHILDEXECERROR",
    "DATAOUTBOUND",
    "FILENOTINIT",
    "COMMONCTLERROR",
    "DEVICETIMEOUT",
    "DEVICEIOERROR",
    "SYSTEMCMDERROR",
    "User Check Fail",
    "Permission Denied",
    "StructMemError",
    "ScreenStructErr",
    "Memory Leaks",
    "Windows Control Error",
    "Memory Overflow",
    "Variable ScreenField",
    nullptr,
    "Data Already exist",
    "Only Local Access",
    "Graphic Support Low",
};

// The table's length fixes the last named code: 64 names starting at 122 give 185. The
// static_assert stops the build when the table and the codes no longer match.
constexpr Code kLastNamed = kFirstNamed + sizeof kErrorNames / sizeof kErrorNames[0] - 1;
static_assert(kLastNamed == err::GraphicSupportLow);

}  // namespace

TextSlice ErrorName(Code code) {
  const char* name = nullptr;
  // The code indexes the table from kFirstNamed: 164 - 122 = 42 picks "File Not Found".
  if (code >= kFirstNamed && code <= kLastNamed) name = kErrorNames[code - kFirstNamed];
  // The null entry for 182 and any code outside 122..185 both fall back to "Undefined".
  return T(name != nullptr ? name : "Undefined");
}

}  // namespace rt
