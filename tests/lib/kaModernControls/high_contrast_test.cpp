// The toggle switch in the user's high-contrast mode (the checks are shared with the vector
// switch).
#include <gtest/gtest.h>

#include "lib/kaModernControls/kaToggleSwitch.h"
#include "tests/support/SwitchHighContrastChecks.h"

namespace {

class THcSwitch : public TSnapshotControl<TkaCustomToggleSwitch> {
  KA_CLASS(THcSwitch, TSnapshotControl<TkaCustomToggleSwitch>)
 public:
  explicit THcSwitch(TComponent* AOwner) : inherited(AOwner) {}
};

TEST(HighContrast, SwitchShowsItsStateBySystemColoursFillAndPosition) { CheckSwitchInHighContrast<THcSwitch>(); }
TEST(HighContrast, FocusedSwitchShowsATwoPixelFrame) { CheckSwitchFocusInHighContrast<THcSwitch>(); }
TEST(HighContrast, OutOfHighContrastTheSwitchKeepsItsColours) { CheckSwitchOutOfHighContrast<THcSwitch>(); }

}  // namespace
