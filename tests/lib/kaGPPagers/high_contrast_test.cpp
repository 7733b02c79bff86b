// The vector page control's tab row in the user's high-contrast mode: every tab an opaque
// framed face in the system's colours by its state (selected highlighted, disabled framed in
// grey), the row and the page frame in the system's colours too, a mark inside the focused
// tab; with the setting off the tabs keep their own colours.
#include <gtest/gtest.h>

#include "lib/kaDrawUtils/CompositionTesting.h"
#include "tests/lib/kaGPPagers/PagerScene.h"
#include "tests/support/HighContrastChecks.h"

using namespace pagertest;

namespace {

// Three tabs 80 wide without captions, in own colours that must not show: tab 1 selected,
// tab 2 disabled.
void OwnColours(TPagerScene& S) {
  TkaGPPageControl* p = S.Pager;
  p->SetColor(clYellow);
  p->SetFrameColor(clRed);
  p->SetTabWidth(80);
  TkaGPTabOptions* o = p->TabOptions();
  o->SetStyleColors(false);
  o->SetNormalColor(clRed), o->SetActiveColor(clRed), o->SetFocusedColor(clRed), o->SetMouseInColor(clRed);
  o->SetFrameNormalColor(clLime), o->SetFrameActiveColor(clLime);
  o->SetShapeFillStyle(kagpsfGradient);
  for (int i = 0; i < 3; ++i) S.Tab(i)->SetCaption(String());
  S.Tab(2)->SetEnabled(false);
  p->SetTabIndex(1);
}

TRect Strip(TPagerScene& S) { return TRect(0, 0, S.Pager->Width(), S.Tab(0)->TabRect.Bottom + 4); }

TEST(HighContrast, EveryTabIsAFramedSystemFaceByItsState) {
  for (TkaGPTabStyle style : {gptsShape, gptsBottomLine, gptsLine, gptsRoundedLine}) {
    SCOPED_TRACE(testing::Message() << "tab style " << style);
    TPagerScene s(3);
    OwnColours(s);
    s.Pager->TabOptions()->SetTabStyle(style);
    s.Pager->SetShowInActiveTab(false);  // high contrast draws them all the same
    TkaCompositionTesting doubles;
    doubles.SetHighContrast(true);
    auto shot = Snapshot(s.Pager);
    EXPECT_TRUE(OnlySystemColours(shot.get(), Strip(s)));
    struct TCase {
      int Tab;
      TColor Face;
    } cases[] = {{0, clBtnFace}, {1, clHighlight}, {2, clBtnFace}};
    for (const TCase& c : cases) {
      const TPoint m = s.TabCentre(c.Tab);
      EXPECT_EQ(PixelAt(shot.get(), m.X, m.Y), ColorToRGB(c.Face)) << "tab " << c.Tab;
    }
    if (style == gptsShape) {
      // The frame in the text colour, grey for the disabled tab.
      const int y = s.TabCentre(0).Y;
      EXPECT_EQ(PixelAt(shot.get(), s.Tab(0)->TabRect.Left + 1, y), ColorToRGB(clBtnText));
      EXPECT_EQ(PixelAt(shot.get(), s.Tab(2)->TabRect.Right - 2, y), ColorToRGB(clGrayText));
    }
  }
}

TEST(HighContrast, FocusedPageControlMarksTheSelectedTab) {
  TPagerScene s(3);
  OwnColours(s);
  TkaCompositionTesting doubles;
  doubles.SetHighContrast(true);
  const TRect tab = s.Tab(1)->TabRect;
  const int y = s.TabCentre(1).Y;
  // Between the frame and the middle of the tab.
  const TRect band(tab.Left + 3, y - 2, tab.Left + 8, y + 2);
  EXPECT_FALSE(ShowsColour(Snapshot(s.Pager).get(), clHighlightText, band));
  s.Pager->SetFocus();
  PumpPending();
  ASSERT_TRUE(s.Pager->Focused());
  auto shot = Snapshot(s.Pager);
  EXPECT_TRUE(ShowsColour(shot.get(), clHighlightText, band));
  EXPECT_EQ(PixelAt(shot.get(), s.TabCentre(1).X, y), ColorToRGB(clHighlight));
}

TEST(HighContrast, OutOfHighContrastTabsKeepTheirOwnColours) {
  TPagerScene s(3);
  OwnColours(s);
  s.Pager->TabOptions()->SetShapeFillStyle(kagpsfColor);
  s.Pager->TabOptions()->SetNormalColorAlpha(255);
  s.Pager->SetShowInActiveTab(true);
  TkaCompositionTesting doubles;
  doubles.SetHighContrast(false);
  const TPoint m = s.TabCentre(0);
  EXPECT_EQ(PixelAt(Snapshot(s.Pager).get(), m.X, m.Y), ColorToRGB(clRed));
}

}  // namespace
