// The Reorg action: the data maintenance choices offered to the operator.
//
// The choices "UnLock,Reorg.,Backup,Restore" are offered in a dialog of
// check boxes, preset from _USER01: 7 when a backup is due, 3 otherwise.
// The dialog is installed by the layer that draws it; without one the action
// answers 148 "editFlagBits" and changes nothing. _USER01 and bit 16 of
// _AUXSTAT (check boxes), set while the dialog is up, are put back as they
// were on every path.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

inline constexpr const char kReorgChoices[] = "UnLock,Reorg.,Backup,Restore";
inline constexpr const char kReorgCaption[] = "Reorg. Options";

// Shows the choices as check boxes, bit n-1 for choice n, checked as `bits`
// says, and leaves the operator's choice there. 0 when confirmed, 122 when
// cancelled, or the dialog's error.
using ChoiceDialog = Code (*)(TextSlice choices, TextSlice caption, uint16_t* bits);
// Installs the dialog of the Reorg action; null removes it.
void InstallReorgDialog(ChoiceDialog dialog);

// Offers the choices and runs them with runDataMaintenance; when that gives
// 0 the box of message 0005 is shown. The dialog's or the maintenance's code.
Code ReorgAction();

}  // namespace rt
