#include "shell/reorg_action.h"

#include "foundation/messages.h"
#include "foundation/removed_feature.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "utility/data_maintenance.h"

namespace rt {

namespace {

constexpr uint16_t kChoicesUp = 16;  // _AUXSTAT bit while the choices are offered
constexpr int16_t kBackupDueChoices = 7;
constexpr int16_t kUsualChoices = 3;

ChoiceDialog g_dialog = nullptr;

// Keeps _USER01 and _AUXSTAT's bit and puts them back however the action
// ends: an application may keep the bit set for its own screens.
struct ChoiceState {
  int16_t kept = SysIntGet(sysvar::User01);
  bool bit_kept = SysIntTest(sysvar::AuxStat, kChoicesUp);
  ChoiceState() { SysIntSetBits(sysvar::AuxStat, kChoicesUp, true); }
  ~ChoiceState() {
    SysIntSetBits(sysvar::AuxStat, kChoicesUp, bit_kept);
    SysIntSet(sysvar::User01, kept);
  }
  ChoiceState(const ChoiceState&) = delete;
  ChoiceState& operator=(const ChoiceState&) = delete;
};

}  // namespace

void InstallReorgDialog(ChoiceDialog dialog) {
  g_dialog = dialog;
}

Code ReorgAction() {
  ChoiceState state;
  SysIntSet(sysvar::User01, backupDue() ? kBackupDueChoices : kUsualChoices);
  if (g_dialog == nullptr) return FeatureRemoved("editFlagBits");
  auto bits = static_cast<uint16_t>(SysIntGet(sysvar::User01));
  if (Code code = g_dialog(T(kReorgChoices), T(kReorgCaption), &bits)) return code;
  SysIntSet(sysvar::User01, static_cast<int16_t>(bits));
  const Code code = runDataMaintenance(bits);
  if (code == 0) ShowError(0);
  return code;
}

}  // namespace rt
