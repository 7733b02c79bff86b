// The high-contrast checks both toggle switches share: track and thumb in system colours,
// on filled and off outlined with the thumb at its end, grey when disabled, opaque, a
// 2-pixel focus frame, and the own colours back with the setting off.
#pragma once

#include <gtest/gtest.h>

#include "lib/kaDrawUtils/CompositionTesting.h"
#include "tests/support/HighContrastChecks.h"
#include "tests/support/SwitchScene.h"

// TSwitch is a TSnapshotControl of a switch; the scene's switch is 80 x 35 with the track at
// (2, 7, 42, 27) and the thumb's middle at (12, 17) off and (32, 17) on.
template <class TSwitch>
void CheckSwitchInHighContrast() {
  struct TCase {
    bool On, Enabled;
    TColor TrackEdge, TrackInside, Thumb;
  } cases[] = {{false, true, clBtnText, clBtnFace, clBtnText},
               {true, true, clHighlight, clHighlight, clHighlightText},
               {false, false, clGrayText, clBtnFace, clGrayText},
               {true, false, clGrayText, clGrayText, clBtnFace}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.On ? "on" : "off") << (c.Enabled ? "" : ", disabled"));
    TSwitchScene<TSwitch> s;
    TkaCompositionTesting doubles;
    doubles.SetHighContrast(true);
    TSwitch* sw = s.Switch;
    sw->SetShowCaption(false);
    sw->SetFrameColor(clRed), sw->SetFrameOnColor(clRed), sw->SetThumbColor(clLime), sw->SetThumbOnColor(clLime);
    sw->SetState(c.On ? kaswOn : kaswOff);
    sw->SetEnabled(c.Enabled);
    s.Repaint();
    const int away = c.On ? 8 : 30;  // a point of the track off the thumb
    EXPECT_TRUE(OnlySystemColours(&sw->Snapshot));
    EXPECT_EQ(sw->At(away, 8), ColorToRGB(c.TrackEdge)) << "track edge";
    EXPECT_EQ(sw->At(away, 17), ColorToRGB(c.TrackInside)) << "track inside";
    EXPECT_EQ(sw->At(c.On ? 32 : 12, 17), ColorToRGB(c.Thumb)) << "thumb";
    EXPECT_EQ(sw->At(70, 3), ColorToRGB(clBtnFace)) << "opaque over the white panel";
    EXPECT_EQ(sw->At(0, 17), ColorToRGB(clBtnFace)) << "no focus mark";
  }
}

template <class TSwitch>
void CheckSwitchFocusInHighContrast() {
  TSwitchScene<TSwitch> s;
  TkaCompositionTesting doubles;
  doubles.SetHighContrast(true);
  s.Switch->SetFocus();
  s.Repaint();
  ASSERT_TRUE(s.Switch->Focused());
  for (TPoint p : {TPoint(0, 17), TPoint(1, 17), TPoint(79, 17), TPoint(40, 34)})
    EXPECT_EQ(s.Switch->At(p.X, p.Y), ColorToRGB(clHighlight));
  EXPECT_EQ(s.Switch->At(2, 2), ColorToRGB(clBtnFace));
}

template <class TSwitch>
void CheckSwitchOutOfHighContrast() {
  TSwitchScene<TSwitch> s;
  TkaCompositionTesting doubles;
  doubles.SetHighContrast(false);
  s.Switch->SetStyleKind(kaswsColor);
  s.Switch->SetFrameOnColor(clRed);
  s.Switch->SetState(kaswOn);
  s.Repaint();
  EXPECT_EQ(s.Switch->At(8, 17), ColorToRGB(clRed));
  EXPECT_EQ(s.Switch->At(70, 3), ColorToRGB(kSwitchSceneBackground));
}
