/*
 * Chooses the colours the library's controls paint with. Each query first asks whether a custom
 * style draws the control; if one does, the colour comes from the style services, and if not, a
 * classic system colour is returned. The per-state text routines pass a five-entry element table,
 * indexed by TkasCtrlState, to StateTextColor, which falls back to ElementTextColor. The
 * arithmetic routines resolve the colour to RGB first and then work on each 0..255 channel in
 * integers.
 */
#include "lib/kaDrawUtils/Colors.h"

#include <algorithm>

#include "framework/Controls.h"
#include "framework/Themes.h"

#include "lib/kaDrawUtils/Composition.h"

namespace {

TCustomStyleServices* Services(const TControl* Control) { return StyleServices(Control); }

// Out-of-range percentages are pinned, not rejected: -5 becomes 0 (colour unchanged) and 150
// becomes 100.
int ClampPercent(int Percent) { return std::clamp(Percent, 0, 100); }

// The routines below share one rule: the classic colour without a custom style; with one,
// the element's text colour, or Fallback where the style has none.
TColor ElementTextColor(const TControl* Control, const TThemedElementDetails& Details, TColor Fallback) {
  TColor color = Fallback;
  // Fallback is written back whenever the lookup reports no colour, whatever the call left in
  // color.
  if (!Services(Control)->GetElementColor(Details, ecTextColor, color)) color = Fallback;
  return color;
}

TColor ClassicTextColor(TkasCtrlState State) { return State == kasDisabled ? clGrayText : clBtnText; }

template <class TDetail>
TColor StateTextColor(TkasCtrlState State, const TControl* Control, const TDetail (&Details)[5], TColor Fallback) {
  if (!IsCustomStyleActiveFor(Control)) return ClassicTextColor(State);
  return ElementTextColor(Control, TCustomStyleServices::GetElementDetails(Details[State]), Fallback);
}

// Integer mean of the three channels, for example RGB(255, 0, 0) gives 255 / 3 = 85.
int Average(TColor Color) {
  const TColor c = ColorToRGB(Color);
  return (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3;
}

}  // namespace

bool IsCustomStyleActiveFor(const TControl* Control) {
  // A null Control asks the application-wide style manager instead of a per-control test.
  return Control != nullptr ? IsCustomStyleActive(Control) : TStyleManager::IsCustomStyleActive();
}

TColor GetStyleSystemColor(TColor Color, const TControl* Control) {
  if (IsCustomStyleActiveFor(Control)) return Services(Control)->GetSystemColor(Color);
  return Color;
}

TColor GetEditColor(bool Disabled, const TControl* Control) {
  if (IsCustomStyleActiveFor(Control)) return Services(Control)->GetStyleColor(Disabled ? scEditDisabled : scEdit);
  return clWindow;
}

TColor GetEditTextColor(TkasCtrlState State, const TControl* Control) {
  // With a style, every state other than kasNormal uses the disabled edit font colour; without
  // one, only kasDisabled turns grey.
  if (IsCustomStyleActiveFor(Control))
    return Services(Control)->GetStyleFontColor(State == kasNormal ? sfEditBoxTextNormal : sfEditBoxTextDisabled);
  return State == kasDisabled ? clGrayText : clWindowText;
}

TColor GetButtonTextColor(TkasCtrlState State, const TControl* Control) {
  // The focused slot uses the defaulted push-button element.
  static const TThemedButton details[5] = {tbPushButtonNormal, tbPushButtonHot, tbPushButtonPressed,
                                           tbPushButtonDefaulted, tbPushButtonDisabled};
  return StateTextColor(State, Control, details, clBtnFace);
}

TColor GetToolButtonTextColor(TkasCtrlState State, const TControl* Control) {
  // Focused tool buttons reuse the hot element.
  static const TThemedToolBar details[5] = {ttbButtonNormal, ttbButtonHot, ttbButtonPressed, ttbButtonHot,
                                            ttbButtonDisabled};
  return StateTextColor(State, Control, details, clBtnFace);
}

TColor GetCheckBoxTextColor(TkasCtrlState State, const TControl* Control) {
  static const TThemedButton details[5] = {tbCheckBoxUncheckedNormal, tbCheckBoxUncheckedHot,
                                           tbCheckBoxUncheckedPressed, tbCheckBoxUncheckedHot,
                                           tbCheckBoxUncheckedDisabled};
  return StateTextColor(State, Control, details, clBtnText);
}

TColor GetHeaderTextColor(TkasCtrlState State, const TControl* Control) {
  if (!IsCustomStyleActiveFor(Control)) return ClassicTextColor(State);
  // Styles give fixed cells no disabled state; the disabled check box's text stands in.
  if (State == kasDisabled)
    return ElementTextColor(Control, TCustomStyleServices::GetElementDetails(tbCheckBoxUncheckedDisabled), clBtnFace);
  // The disabled slot is never reached, because kasDisabled returns above.
  static const TThemedGrid details[5] = {tgFixedCellNormal, tgFixedCellHot, tgFixedCellPressed, tgFixedCellNormal,
                                         tgFixedCellNormal};
  return StateTextColor(State, Control, details, clBtnFace);
}

TColor GetTabTextColor(TkasCtrlState State, const TControl* Control) {
  // A pressed tab paints like a normal one; only kasFocused gets the selected element.
  static const TThemedTab details[5] = {ttTabItemNormal, ttTabItemHot, ttTabItemNormal, ttTabItemSelected,
                                        ttTabItemDisabled};
  return StateTextColor(State, Control, details, clBtnFace);
}

TColor GetTabButtonTextColor(TkasCtrlState State, const TControl* Control) {
  // Mapping kasPressed to kasFocused makes a pressed tab button pick ttTabItemSelected.
  return GetTabTextColor(State == kasPressed ? kasFocused : State, Control);
}

TColor GetSelectionTextColor(const TControl* Control) {
  const bool custom = IsCustomStyleActiveFor(Control);
  // The order matters: disabled style services or classic XP win first, then classic Windows 11,
  // and every other case asks for the selected grid cell's text colour.
  if (!Services(Control)->Enabled() || (IsWindowsXP() && !custom)) return clHighlightText;
  // The system selection of Windows 11 is light, so its text stays dark.
  if (IsWindows11() && !custom) return clWindowText;
  return ElementTextColor(Control, TCustomStyleServices::GetElementDetails(tgCellSelected), clHighlightText);
}

TColor GetCaptionTextColor(TkasCtrlState State, const TControl* Control) {
  if (!IsCustomStyleActiveFor(Control)) return State == kasDisabled ? clInactiveCaptionText : clCaptionText;
  return ElementTextColor(
      Control, TCustomStyleServices::GetElementDetails(State == kasDisabled ? twCaptionInactive : twCaptionActive),
      clBtnText);
}

TColor GetPopupItemTextColor(TkasCtrlState State, const TControl* Control) {
  // With style services disabled, only kasHot gets highlight text; pressed and focused items paint
  // like normal ones, and the same happens below.
  if (!Services(Control)->Enabled()) {
    if (State == kasHot) return clHighlightText;
    return State == kasDisabled ? clGrayText : clBtnText;
  }
  const TThemedMenu item = State == kasHot        ? tmPopupItemHot
                           : State == kasDisabled ? tmPopupItemDisabled
                                                  : tmPopupItemNormal;
  return ElementTextColor(Control, TCustomStyleServices::GetElementDetails(item), clBtnFace);
}

TColor DarkerColor(TColor Color, int Percent) {
  const int p = ClampPercent(Percent);
  const TColor c = ColorToRGB(Color);
  // MulDiv rounds to nearest: channel 200 at 10 % loses 20 and becomes 180.
  auto channel = [p](int v) { return static_cast<uint8_t>(v - ::MulDiv(v, p, 100)); };
  return RGBColor(channel(GetRValue(c)), channel(GetGValue(c)), channel(GetBValue(c)));
}

TColor LighterColor(TColor Color, int Percent) {
  const int p = ClampPercent(Percent);
  const TColor c = ColorToRGB(Color);
  // The gain is a share of the headroom to 255, so the result cannot pass 255: channel 200 at 20 %
  // gains 11 and becomes 211.
  auto channel = [p](int v) { return static_cast<uint8_t>(v + ::MulDiv(255 - v, p, 100)); };
  return RGBColor(channel(GetRValue(c)), channel(GetGValue(c)), channel(GetBValue(c)));
}

TColor AverageColor(TColor Color1, TColor Color2) {
  const TColor a = ColorToRGB(Color1), b = ColorToRGB(Color2);
  // The sum is at most 510, so the shift keeps it within 0..255 and truncates: 255 and 0 give 127.
  return RGBColor(static_cast<uint8_t>((GetRValue(a) + GetRValue(b)) >> 1),
                  static_cast<uint8_t>((GetGValue(a) + GetGValue(b)) >> 1),
                  static_cast<uint8_t>((GetBValue(a) + GetBValue(b)) >> 1));
}

TColor GetShadeColor(TColor Color) {
  const TColor c = ColorToRGB(Color);
  // The HSV value (largest channel) as a percentage.
  const int largest = std::max({GetRValue(c), GetGValue(c), GetBValue(c)});
  // A largest channel of 127 rounds to 50 and is darkened; 126 gives 49 and is lightened.
  const int value = Round(largest * 100.0 / 255.0);
  return value >= 50 ? DarkerColor(c, 3) : LighterColor(c, 3);
}

bool IsLightColor(TColor Color, const TControl* Control) {
  // An average of exactly 127 counts as light here and also as dark in the two tests below.
  return Average(GetStyleSystemColor(Color, Control)) >= 127;
}

bool IsDarkButtonFace(const TControl* Control) { return Average(GetStyleSystemColor(clBtnFace, Control)) <= 127; }

bool IsDarkWindowColor(const TControl* Control) { return Average(GetStyleSystemColor(clWindow, Control)) <= 127; }

uint32_t ColorToBGRA(TColor Color, uint8_t Alpha) {
  const TColor c = ColorToRGB(Color);
  // Red goes in bits 16-23, green in 8-15, blue in 0-7 and alpha on top: pure red with alpha 255
  // gives 0xFFFF0000.
  return (static_cast<uint32_t>(GetRValue(c)) << 16) | (static_cast<uint32_t>(GetGValue(c)) << 8) |
         GetBValue(c) | (static_cast<uint32_t>(Alpha) << 24);
}

// ---- High contrast -------------------------------------------------------------------------

TColor HighContrastColor(TkaHighContrastPart Part, TkasCtrlState State) {
  // Hot counts as emphasised but not as selected, so a hot list row keeps window colours while a
  // hot face is highlighted.
  const bool emphasised = State == kasHot || State == kasPressed || State == kasFocused;
  const bool selected = State == kasPressed || State == kasFocused;
  switch (Part) {
    case kahcFace: return emphasised ? clHighlight : clBtnFace;
    case kahcWindow: return selected ? clHighlight : clWindow;
    case kahcWindowText:
      if (State == kasDisabled) return clGrayText;
      return selected ? clHighlightText : clWindowText;
    case kahcFocus: return emphasised ? clHighlightText : clHighlight;
    // The default branch covers kahcText and kahcFrame, which share the button text rules.
    default:
      if (State == kasDisabled) return clGrayText;
      return emphasised ? clHighlightText : clBtnText;
  }
}
