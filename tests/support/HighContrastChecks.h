// Checks on pictures painted for the user's high-contrast mode: which colours they hold, and
// whether every one of them is a system colour.
#pragma once

#include <gtest/gtest.h>

#include <set>

#include "framework/Graphics.h"
#include "lib/kaDrawUtils/Colors.h"
#include "tests/support/PixelChecks.h"

// The colours a high-contrast picture may hold.
inline std::set<TColor> HighContrastPalette() {
  std::set<TColor> palette;
  for (TColor c : {clBtnFace, clBtnText, clHighlight, clHighlightText, clGrayText, clWindow, clWindowText})
    palette.insert(ColorToRGB(c));
  return palette;
}

// The distinct colours of B inside R (all of B when R is empty).
inline std::set<TColor> ColoursIn(TBitmap* B, TRect R = TRect()) {
  if (R.IsEmpty()) R = TRect(0, 0, B->Width(), B->Height());
  std::set<TColor> colours;
  for (int y = R.Top; y < R.Bottom; ++y)
    for (int x = R.Left; x < R.Right; ++x) colours.insert(PixelAt(B, x, y));
  return colours;
}

// Every pixel of B (inside R) is a system colour: no own colour, tint, picture or blend
// with what lay under the control.
inline ::testing::AssertionResult OnlySystemColours(TBitmap* B, TRect R = TRect()) {
  const std::set<TColor> palette = HighContrastPalette();
  for (TColor c : ColoursIn(B, R))
    if (palette.count(c) == 0)
      return ::testing::AssertionFailure() << "colour " << std::hex << static_cast<unsigned>(c)
                                           << " is no system colour";
  return ::testing::AssertionSuccess();
}

inline bool ShowsColour(TBitmap* B, TColor Color, TRect R = TRect()) {
  return ColoursIn(B, R).count(ColorToRGB(Color)) != 0;
}
