// The vector toggle switch in the user's high-contrast mode (the checks are shared with the
// bitmap switch).
#include <gtest/gtest.h>

#include "lib/kaGPControls/GPToggleSwitch.h"
#include "tests/support/SwitchHighContrastChecks.h"

namespace {

class THcGPSwitch : public TSnapshotControl<TkaGPToggleSwitch> {
  KA_CLASS(THcGPSwitch, TSnapshotControl<TkaGPToggleSwitch>)
 public:
  explicit THcGPSwitch(TComponent* AOwner) : inherited(AOwner) {}
};

TEST(HighContrast, VectorSwitchShowsItsStateBySystemColoursFillAndPosition) {
  CheckSwitchInHighContrast<THcGPSwitch>();
}
TEST(HighContrast, FocusedVectorSwitchShowsATwoPixelFrame) { CheckSwitchFocusInHighContrast<THcGPSwitch>(); }
TEST(HighContrast, OutOfHighContrastTheVectorSwitchKeepsItsColours) {
  CheckSwitchOutOfHighContrast<THcGPSwitch>();
}

}  // namespace
