/*
 * Turns a parameter number into its name. PlainParameterName walks the lists from the highest base
 * down, stops at the first base the number reaches, and takes the comma item at the number's
 * offset from that base. ParameterContext picks the context word by _AUX. ParameterName joins the
 * two inside an area mark, so the caller is left with one entry.
 */
#include "params/parameter_names.h"

#include <array>

#include "foundation/env_slots.h"
#include "foundation/lists.h"
#include "foundation/string_area.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "foundation/text.h"

namespace rt {

namespace {

struct NameList {
  // Item k of `names` is number base + k, so the base itself names nothing.
  uint16_t base;
  const char* names;
};

// Highest base first: a number takes the first list whose base it reaches.
constexpr std::array<NameList, 7> kNameLists{{
    {100,
     "ACCEPT_PRC%,WINNAME$,PROG_MODE$,PARM_FILE$,PARM_FILE_WRITE$,SOURCEFILE%,IMP_MODE%,RD_EXP$,"
     "WR_EXP$,EOT_EXP$,RD_COND$,TARGET$,LOAD_IMPORT$,MNU_IMPORT$,AUTO_IMPORT$,STRUCT$"},
    {90, "DEVICE$,DOCNAME$,ACBOUND$,INDEX%,LIMITS$,AUXLOAD$,RESET$,STEPS$,PRCNAME$"},
    {70,
     "ATEND$,BRKEND$,BREAK$,COND$,MAXLINE%,LINESTEP%,TOTALBASE%,CONTINUE%,EXTRASTEP%,TITLE$,WD"},
    {50,
     "FD$,ALARM$,ASSIGN$,LNASSIGN$,FILEDEF$,PERFORM$,UPDFIELDS$,WIDTHS$,TYPES$,WINDOWS$,CLEAR$,"
     "ON_CONFIRM$,ON_CANCEL$,USR_COND$,IK$(1),IK$(2),IK$(3)"},
    {30,
     "NUMCAB$,WRITECAB0$,WRITECABS$,WRITELINS$,FITCLC$,FTCLC$,READCABS$,READLINS$,LNINS$,LNDEL$,"
     "ALARMLINS$,BOUNDS$,DOCTYPETXT$,MODE$,FASTFIND$,FLDUPDATE$,BEGINFLD%,MAXLIN%"},
    {10,
     "SCREENSIZE$,SET$,OPEN$,EDIT$,NOEDIT$,WRITE$,DOC$,DOCSETS$,HELP$,SAVED$,HIDDEN$,RELOPT%,"
     "UNICNDX%,AUTONDX%,KEYMAP%,SCANDEF$,SCANWIN$,SCANSET$,VOIDMODE%"},
    {0, "MODULES$,MENU$,CALLER$,SUBMENU$,LOAD$,EXEC$,COUNTER$,MAX_IDS_ATTR%,STATMSG$"},
}};

// Context lists are plain comma lists (9,8); the separator is never quoted.
constexpr uint16_t kContextGroup = 9;
constexpr uint16_t kContextSlot = 8;

}  // namespace

TextSlice PlainParameterName(uint16_t number) {
  for (const NameList& list : kNameLists) {
    if (number < list.base) continue;
    // Offset 0 is no 1-based position, so a base gives an empty name. For example, 51 reaches base
    // 50 at offset 1 and gives FD$.
    if (number == list.base) return T("");
    return ListItem(T(list.names), ',', static_cast<uint16_t>(number - list.base));
  }
  return T("");
}

TextSlice ParameterContext() {
  const int16_t aux = SysIntGet(sysvar::Aux);
  // A zero or negative _AUX means no context, and the cast to an unsigned item number is never
  // reached for it.
  if (aux <= 0) return T("");
  return ListItem(EnvGet(kContextGroup, kContextSlot), ',', static_cast<uint16_t>(aux));
}

TextSlice ParameterName(uint16_t number) {
  AreaMark mark;
  const TextSlice plain = PlainParameterName(number);
  // The context is only fetched for a real name, so a number with no name stays empty rather than
  // becoming a bare context word and a point.
  const TextSlice context = plain.empty() ? T("") : ParameterContext();
  if (context.empty()) return mark.Result(plain);
  // With _AUX 2 and slot (9,8) holding "ONE,TWO", number 51 gives "TWO.FD$".
  return mark.Result(JoinText(context, T("."), plain));
}

}  // namespace rt
