/*
 * Paints themed control parts onto a canvas: push, tool, header, tab, segmented, spin and
 * drop-down buttons, and two-line separators. Each painter indexes a table of style element
 * details by State and hands the detail to the control's style services when they are enabled.
 * Otherwise it draws a classic look with DrawFrameControl, Frame3D or solid fills in system
 * colours. Drawing done straight on the canvas handle is bracketed by Changing() and Changed().
 * Segmented parts reuse the push- and tool-button painters on a widened rectangle clipped back to
 * the cell, then add separators at the inner edges.
 */
#include "lib/kaDrawUtils/ElementPainters.h"

#include "framework/Controls.h"
#include "framework/GdiObjects.h"
#include "framework/Graphics.h"
#include "framework/PixelBlend.h"
#include "framework/Themes.h"
#include "lib/kaDrawUtils/LineGlyphs.h"
#include "lib/kaDrawUtils/TextDrawing.h"

namespace {

// How far a segmented element reaches beyond an inner edge, so its rounded end is cut off.
constexpr int kSegmentOverlap = 20;
// Constant alpha of each separator line, so both lines are roughly half-blended over what lies
// beneath.
constexpr uint8_t kSeparatorAlpha = 125;
// Constant alpha for the disabled tab: about 59% of the freshly painted tab over 41% of the old
// pixels.
constexpr uint8_t kDisabledTabAlpha = 150;

TCustomStyleServices* Styles(const TControl* Control) { return StyleServices(Control); }

// Detail may be any themed enumeration; GetElementDetails is chosen by its type. The style draws
// on the raw handle, so the canvas is told of the change around it.
template <class TDetail>
void DrawStyled(TCanvas* Canvas, const TControl* Control, TDetail Detail, const TRect& Rect) {
  Canvas->Changing();
  Styles(Control)->DrawElement(Canvas->Handle(), TCustomStyleServices::GetElementDetails(Detail), Rect);
  Canvas->Changed();
}

// Sets the brush style to solid first, so a clear brush left by earlier drawing cannot leave the
// face unpainted.
void FillFace(TCanvas* Canvas, const TRect& Rect) {
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(clBtnFace);
  Canvas->FillRect(Rect);
}

// DrawFrameControl takes a writable RECT, so it gets a local copy and the caller's Rect is left
// untouched.
void FrameControl(TCanvas* Canvas, const TRect& Rect, UINT Type, UINT State) {
  RECT r = *Rect.AsRECT();
  Canvas->Changing();
  ::DrawFrameControl(Canvas->Handle(), &r, Type, State);
  Canvas->Changed();
}

// Only kasPressed gives a sunken face; every other state, including kasDisabled, draws the plain
// raised button.
void ClassicPushButton(TCanvas* Canvas, const TRect& Rect, TkasCtrlState State) {
  FrameControl(Canvas, Rect, DFC_BUTTON, DFCS_BUTTONPUSH | (State == kasPressed ? DFCS_PUSHED : 0));
}

// Normal and disabled tool buttons stay flat; hot or focused get a raised one-pixel frame, and
// pressed gets a sunken one.
void ClassicToolButton(TCanvas* Canvas, TRect Rect, TkasCtrlState State) {
  if (State == kasHot || State == kasFocused) Frame3D(Canvas, Rect, clBtnHighlight, clBtnShadow, 1);
  if (State == kasPressed) Frame3D(Canvas, Rect, clBtnShadow, clBtnHighlight, 1);
}

// The focus rectangle of a push-button face, in the state's text colour.
void PushButtonFocus(TCanvas* Canvas, const TRect& Rect, TkasCtrlState State, const TControl* Control,
                     double Scale) {
  // Insets the focus rectangle 3 pixels on each side of the face.
  TRect r = Rect;
  r.Inflate(-3, -3);
  // With style services off and no custom style, the platform focus rectangle is drawn in button
  // text and face colours. TDCStateSaver restores the device context afterwards so those colours
  // do not leak into later drawing.
  if (!Styles(Control)->Enabled()) {
    if (IsCustomStyleActiveFor(Control)) return;
    Canvas->Changing();
    {
      TDCStateSaver saved(Canvas->Handle());
      ::SetTextColor(Canvas->Handle(), static_cast<COLORREF>(ColorToRGB(clBtnText)));
      ::SetBkColor(Canvas->Handle(), static_cast<COLORREF>(ColorToRGB(clBtnFace)));
      ::DrawFocusRect(Canvas->Handle(), r.AsRECT());
    }
    Canvas->Changed();
    return;
  }
  // With style services on, only the system style gets a focus rectangle here; any other style
  // draws none.
  if (!Styles(Control)->IsSystemStyle()) return;
  // DrawFocusRectangle takes its colour from the canvas font, so the font colour is set first and
  // stays changed afterwards.
  Canvas->Font()->SetColor(GetButtonTextColor(State, Control));
  DrawFocusRectangle(Canvas, r, Scale);
}

// Draws Paint's face onto a copy of what lies in Rect, then puts that copy back, blended at
// Alpha below 255.
template <class F>
void DrawOnLayer(TCanvas* Canvas, const TRect& Rect, uint8_t Alpha, F&& Paint) {
  // Copying the existing pixels into the layer first means pixels Paint leaves alone blend back
  // unchanged, and only the painted pixels fade toward the old ones.
  if (Rect.IsEmpty()) return;
  const int w = Rect.Width(), h = Rect.Height();
  TBitmap layer(w, h);
  TCanvas* lc = layer.Canvas();
  HDC dc = Canvas->Handle();
  ::BitBlt(lc->Handle(), 0, 0, w, h, dc, Rect.Left, Rect.Top, SRCCOPY);
  Paint(lc, TRect(0, 0, w, h));
  Canvas->Changing();
  if (Alpha == 255) {
    ::BitBlt(dc, Rect.Left, Rect.Top, w, h, lc->Handle(), 0, 0, SRCCOPY);
  } else {
    // No AC_SRC_ALPHA flag, so Alpha applies uniformly and any per-pixel alpha in the layer is
    // ignored.
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, Alpha, 0};
    AlphaBlendDC(dc, Rect.Left, Rect.Top, w, h, lc->Handle(), 0, 0, w, h, blend);
  }
  Canvas->Changed();
}

// The rectangle a segmented element is drawn on: wider beyond its inner edges.
TRect SegmentRect(const TRect& Rect, TkaSegmentPart Part) {
  // Example: with Rect (0,0,50,20), a left part becomes (0,0,70,20), a right part (-20,0,50,20)
  // and a middle part (-20,0,70,20). The caller clips to Rect, so the rounded ends beyond the
  // inner edges are hidden.
  TRect r = Rect;
  if (Part == kaspLeft || Part == kaspMiddle) r.Right += kSegmentOverlap;
  if (Part == kaspRight || Part == kaspMiddle) r.Left -= kSegmentOverlap;
  return r;
}

void SegmentSeparators(TCanvas* Canvas, const TRect& Rect, TkaSegmentPart Part, const TControl* Control) {
  // Leaves a 2-pixel gap above and below. A height of 4 or less gives a length of 0 or less, and
  // DrawElementSeparator then draws nothing.
  const int length = Rect.Height() - 4;
  if (Part == kaspLeft || Part == kaspMiddle)
    DrawElementSeparator(Canvas, TPoint(Rect.Right - 2, Rect.Top + 2), length, false, Control);
  if (Part == kaspRight || Part == kaspMiddle)
    DrawElementSeparator(Canvas, TPoint(Rect.Left, Rect.Top + 2), length, false, Control);
}

}  // namespace

// The face is painted first and the focus rectangle goes on top of it.
void DrawPushButtonElement(TCanvas* Canvas, const TRect& Rect, TkasCtrlState State, const TControl* Control,
                           double Scale, bool DrawFocus) {
  if (Canvas == nullptr || Rect.IsEmpty()) return;
  // Indexed by State. The tables in this file assume its five values run normal, hot, pressed,
  // focused, disabled, so State must lie in 0..4.
  static const TThemedButton details[5] = {tbPushButtonNormal, tbPushButtonHot, tbPushButtonPressed,
                                           tbPushButtonDefaulted, tbPushButtonDisabled};
  if (Styles(Control)->Enabled())
    DrawStyled(Canvas, Control, details[State], Rect);
  else
    ClassicPushButton(Canvas, Rect, State);
  if (DrawFocus) PushButtonFocus(Canvas, Rect, State, Control, Scale);
}

// Same state table scheme as the push button; a focused tool button shows the hot look.
void DrawToolButtonElement(TCanvas* Canvas, const TRect& Rect, TkasCtrlState State, const TControl* Control) {
  if (Canvas == nullptr || Rect.IsEmpty()) return;
  static const TThemedToolBar details[5] = {ttbButtonNormal, ttbButtonHot, ttbButtonPressed, ttbButtonHot,
                                            ttbButtonDisabled};
  if (Styles(Control)->Enabled())
    DrawStyled(Canvas, Control, details[State], Rect);
  else
    ClassicToolButton(Canvas, Rect, State);
}

void DrawHeaderSectionElement(TCanvas* Canvas, const TRect& Rect, TkasCtrlState State, const TControl* Control) {
  if (Canvas == nullptr || Rect.IsEmpty()) return;
  // Focused headers show hot, and disabled ones show normal.
  static const TThemedGrid details[5] = {tgFixedCellNormal, tgFixedCellHot, tgFixedCellPressed, tgFixedCellHot,
                                         tgFixedCellNormal};
  if (Styles(Control)->Enabled()) {
    DrawStyled(Canvas, Control, details[State], Rect);
    return;
  }
  // Classic header: face fill with a raised frame, or a sunken frame when pressed.
  FillFace(Canvas, Rect);
  TRect frame = Rect;
  if (State == kasPressed)
    Frame3D(Canvas, frame, clBtnShadow, clBtnHighlight, 1);
  else
    Frame3D(Canvas, frame, clBtnHighlight, clBtnShadow, 1);
}

void DrawTabElement(TCanvas* Canvas, const TRect& Rect, TkasCtrlState State, const TControl* Control) {
  if (Canvas == nullptr || Rect.IsEmpty()) return;
  // Both pressed and focused count as the selected tab.
  const bool selected = State == kasPressed || State == kasFocused;
  if (Styles(Control)->Enabled()) {
    if (State == kasDisabled) {
      // A disabled tab is the normal tab drawn on a layer and blended at kDisabledTabAlpha.
      DrawOnLayer(Canvas, Rect, kDisabledTabAlpha,
                  [Control](TCanvas* Layer, const TRect& R) { DrawStyled(Layer, Control, ttTabItemNormal, R); });
      return;
    }
    TRect r = Rect;
    // Clipping to Rect below hides the 2 extra pixels, so the selected tab's bottom edge falls
    // outside what is drawn.
    if (selected) r.Bottom += 2;
    const TThemedTab detail = selected ? ttTabItemSelected : State == kasHot ? ttTabItemHot : ttTabItemNormal;
    TCanvasStateSaver clip(Canvas, Rect);
    DrawStyled(Canvas, Control, detail, r);
    return;
  }
  TRect r = Rect;
  // Unselected classic tabs start 2 pixels lower, so the selected one stands taller. A Rect 2
  // pixels tall or less then becomes empty.
  if (!selected) r.Top += 2;
  if (r.IsEmpty()) return;
  FillFace(Canvas, r);
  // The open side of a tab is its bottom: light top and left, shadowed right.
  Canvas->Changing();
  HDC dc = Canvas->Handle();
  // The left highlight column and top highlight row skip the top-left corner pixel. The right edge
  // gets a dark shadow column with a plain shadow column just inside it.
  DrawAlphaFill(dc, TRect(r.Left, r.Top + 1, r.Left + 1, r.Bottom), ColorToRGB(clBtnHighlight), 255);
  DrawAlphaFill(dc, TRect(r.Left + 1, r.Top, r.Right - 1, r.Top + 1), ColorToRGB(clBtnHighlight), 255);
  DrawAlphaFill(dc, TRect(r.Right - 1, r.Top + 1, r.Right, r.Bottom), ColorToRGB(cl3DDkShadow), 255);
  DrawAlphaFill(dc, TRect(r.Right - 2, r.Top + 1, r.Right - 1, r.Bottom), ColorToRGB(clBtnShadow), 255);
  Canvas->Changed();
}

void DrawSegmentedElement(TCanvas* Canvas, const TRect& Rect, TkasCtrlState State, const TControl* Control,
                          TkaSegmentPart Part, double Scale, bool DrawFocus) {
  if (Canvas == nullptr || Rect.IsEmpty()) return;
  // The face shows a focused segment as hot; the focus itself is marked only by the rectangle
  // drawn at the end.
  const TkasCtrlState face = State == kasFocused ? kasHot : State;
  {
    // The clip trims the widened face back to the cell and is restored before the separators are
    // drawn.
    TCanvasStateSaver clip(Canvas, Rect);
    // DrawFocus is passed as false so no focus is drawn on the widened rectangle; the focus goes
    // around the unwidened Rect below.
    DrawPushButtonElement(Canvas, SegmentRect(Rect, Part), face, Control, Scale, false);
  }
  SegmentSeparators(Canvas, Rect, Part, Control);
  if (DrawFocus) PushButtonFocus(Canvas, Rect, State, Control, Scale);
}

void DrawSegmentedToolElement(TCanvas* Canvas, const TRect& Rect, TkasCtrlState State, const TControl* Control,
                              TkaSegmentPart Part) {
  if (Canvas == nullptr || Rect.IsEmpty()) return;
  {
    TCanvasStateSaver clip(Canvas, Rect);
    DrawToolButtonElement(Canvas, SegmentRect(Rect, Part), State, Control);
  }
  SegmentSeparators(Canvas, Rect, Part, Control);
}

void DrawSpinButtonElement(TCanvas* Canvas, const TRect& Rect, TkasCtrlState State, const TControl* Control,
                           int Direction) {
  // Returns without drawing when Direction falls outside kaArrowLeft..kaArrowDown.
  if (Canvas == nullptr || Rect.IsEmpty() || Direction < kaArrowLeft || Direction > kaArrowDown) return;
  // Families of four (normal, hot, pressed, disabled) by direction, as the enumerations list
  // them; focused shows hot.
  static const int column[5] = {0, 1, 2, 1, 3};
  // After the range check dir is 0..3, and each table below follows the order left, right, up,
  // down.
  const int dir = Direction - kaArrowLeft;  // left, right, up, down
  if (IsCustomStyleActiveFor(Control) && Styles(Control)->Enabled()) {
    static const TThemedScrollBar first[4] = {tsArrowBtnLeftNormal, tsArrowBtnRightNormal, tsArrowBtnUpNormal,
                                              tsArrowBtnDownNormal};
    // Example: Up with kasFocused gives column[3] = 1, so the detail is the member after
    // tsArrowBtnUpNormal in its family.
    DrawStyled(Canvas, Control, static_cast<TThemedScrollBar>(first[dir] + column[State]), Rect);
  } else if (Styles(Control)->Enabled()) {
    // Left maps to the horizontal "down" spin family and right to the horizontal "up" family.
    static const TThemedSpin first[4] = {tsDownHorzNormal, tsUpHorzNormal, tsUpNormal, tsDownNormal};
    DrawStyled(Canvas, Control, static_cast<TThemedSpin>(first[dir] + column[State]), Rect);
  } else {
    static const UINT arrow[4] = {DFCS_SCROLLLEFT, DFCS_SCROLLRIGHT, DFCS_SCROLLUP, DFCS_SCROLLDOWN};
    UINT flags = arrow[dir];
    if (State == kasPressed) flags |= DFCS_PUSHED;
    if (State == kasDisabled) flags |= DFCS_INACTIVE;
    FrameControl(Canvas, Rect, DFC_SCROLL, flags);
  }
}

void DrawDropDownButtonElement(TCanvas* Canvas, const TRect& Rect, TkasCtrlState State, const TControl* Control) {
  if (Canvas == nullptr || Rect.IsEmpty()) return;
  static const TThemedComboBox details[5] = {tcDropDownButtonNormal, tcDropDownButtonHot, tcDropDownButtonPressed,
                                             tcDropDownButtonHot, tcDropDownButtonDisabled};
  if (Styles(Control)->Enabled()) {
    DrawStyled(Canvas, Control, details[State], Rect);
    return;
  }
  // Classic drop-down: a push-button frame with a down triangle in button text colour.
  ClassicPushButton(Canvas, Rect, State);
  DrawTriangleArrow(Canvas, Rect, clBtnText, 1, kaArrowDown);
}

void DrawElementSeparator(TCanvas* Canvas, TPoint From, int Length, bool Horizontal, const TControl* Control) {
  if (Canvas == nullptr || Length <= 0) return;
  const bool styled = Styles(Control)->Enabled();
  // Under a style the colours come from that style; otherwise from the system palette.
  const TColor shadow = ColorToRGB(styled ? GetStyleSystemColor(clBtnShadow, Control) : clBtnShadow);
  const TColor light = ColorToRGB(styled ? GetStyleSystemColor(clBtnHighlight, Control) : clBtnHighlight);
  const int x = From.X, y = From.Y;
  // Two parallel one-pixel lines, shadow then highlight: columns x and x+1 when vertical, rows y
  // and y+1 when horizontal.
  const TRect first = Horizontal ? TRect(x, y, x + Length, y + 1) : TRect(x, y, x + 1, y + Length);
  const TRect second = Horizontal ? TRect(x, y + 1, x + Length, y + 2) : TRect(x + 1, y, x + 2, y + Length);
  Canvas->Changing();
  DrawAlphaFill(Canvas->Handle(), first, shadow, kSeparatorAlpha);
  DrawAlphaFill(Canvas->Handle(), second, light, kSeparatorAlpha);
  Canvas->Changed();
}
