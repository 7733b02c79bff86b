/*
 * Draws a caption as a transparent label that can add a glow, fit its size to its text, move focus
 * on its accelerator and drag its form. Property setters store a value and then either repaint or
 * re-measure through AdjustBounds, which measures the text with DoDrawText on a scratch bitmap and
 * resizes the control. DrawControl builds the flags with TextFlags and places the text rectangle
 * for the vertical alignment and the glow margins. It then draws the text plainly, or through the
 * cached glow bitmap when NeedGlowRebuild finds a changed key. The mouse handlers feed a
 * TkaFormDragger, which moves the parent form by the cursor's screen travel between MouseDown and
 * MouseUp.
 */
#include "lib/kaControls/kaLabel.h"

#include <algorithm>

#include "framework/Forms.h"
#include "framework/Themes.h"
#include "framework/TypeInfo.h"
#include "lib/kaDrawUtils/Colors.h"
#include "lib/kaDrawUtils/Composition.h"

// ---- Form dragging --------------------------------------------------------------------------

void TkaFormDragger::MouseDown(const TControl* Control, TMouseButton Button, TShiftState Shift, bool TopForm) {
  // Only a single left press starts a drag; the second press of a double click is left to the
  // click handlers.
  if (Button != mbLeft || Shift.Contains(ssDouble)) return;
  // TopForm picks the outermost form instead of the nearest one; for a maximized form no drag
  // state is recorded at all.
  TCustomForm* form = GetParentForm(Control, TopForm);
  if (form == nullptr || form->WindowState() == wsMaximized) return;
  POINT p;
  // Screen coordinates are kept because the form moves under the cursor, so client coordinates
  // would shift with every step.
  if (!::GetCursorPos(&p)) return;
  // The form is held only from here until MouseUp clears it.
  FForm = form;
  FDown = true;
  FDownP = TPoint(p.x, p.y);
}

void TkaFormDragger::MouseMove() {
  // Moves without a recorded press, or after MouseUp, do nothing, so controls can forward every
  // move unconditionally.
  if (!FDown || FForm == nullptr) return;
  POINT p;
  if (!::GetCursorPos(&p)) return;
  // The cursor's travel since the last move, so moves caused by the form itself add nothing.
  FForm->SetBounds(FForm->Left() + p.x - FDownP.X, FForm->Top() + p.y - FDownP.Y, FForm->Width(), FForm->Height());
  // Example: press at (500,300), cursor now at (510,296): the form moves 10 right and 4 up, and
  // the next move is measured from (510,296).
  FDownP = TPoint(p.x, p.y);
}

void TkaFormDragger::MouseUp() {
  // Any release ends the drag, whatever the button.
  FDown = false;
  FForm = nullptr;
}

// ---- Construction ---------------------------------------------------------------------------

TkaLabel::TkaLabel(TComponent* AOwner) : TkaCustomControl(AOwner), FGlowEffect(new TkaGlowEffect(this)) {
  FGlowEffect->SetColor(clBtnShadow);
  // Any glow change invalidates the cached glow bitmap, and the glow margins change the auto size;
  // during loading the refit is left to Loaded.
  FGlowEffect->OnChange = [this](TObject*) {
    FUpdateGlowBuffer = true;
    if (ComponentState().Contains(csLoading)) return;
    AdjustBounds();
    RePaintControl();
  };
  FControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csOpaque, csDoubleClicks, csReplicatable};
  FTransparentBackground = true;
  // A new label starts at 65x17; with AutoSize on by default, AdjustBounds later refits it to the
  // measured caption.
  SetBounds(Left(), Top(), 65, 17);
}

TkaLabel::~TkaLabel() {
  FreeAndNil(FGlowBuffer);
  FGlowEffect->Free();
}

void TkaLabel::Loaded() {
  inherited::Loaded();
  // AdjustBounds skips itself while reading, so the bounds are fitted once here after all
  // properties are in.
  AdjustBounds();
}

// ---- Properties -----------------------------------------------------------------------------

void TkaLabel::SetAlignment(TAlignment Value) { SetAndRepaint(FAlignment, Value); }

void TkaLabel::SetVertAlignment(TkaVertAlignment Value) { SetAndRepaint(FVertAlignment, Value); }

void TkaLabel::SetLayout(TTextLayout Value) { SetAndRepaint(FLayout, Value); }

// Turning AutoSize off keeps the current size; turning it on refits at once.
void TkaLabel::SetAutoSize(bool Value) {
  if (FAutoSize == Value) return;
  FAutoSize = Value;
  AdjustBounds();
}

// Wrapping changes how lines break and so the measured height, hence both a refit and a repaint.
void TkaLabel::SetWordWrap(bool Value) {
  if (FWordWrap == Value) return;
  FWordWrap = Value;
  AdjustBounds();
  RePaintControl();
}

void TkaLabel::SetShowAccelChar(bool Value) { SetAndRepaint(FShowAccelChar, Value); }

void TkaLabel::SetShowEllipsis(bool Value) { SetAndRepaint(FShowEllipsis, Value); }

void TkaLabel::SetPathEllipsis(bool Value) { SetAndRepaint(FPathEllipsis, Value); }

void TkaLabel::SetFocusControl(TWinControl* Value) { ReplaceReference(FFocusControl, Value); }

void TkaLabel::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  // Dropping the reference when the focus control is destroyed keeps CMDialogChar from using a
  // freed control.
  if (Operation == opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

// ---- Text -----------------------------------------------------------------------------------

void TkaLabel::DoDrawText(TCanvas* ACanvas, TRect& ARect, UINT Flags) {
  String text = GetLabelText();
  // Only while measuring: an empty caption measured as " " keeps one line's height instead of
  // zero, and a lone "&" with accelerators shown is a prefix mark that draws nothing, so it gets
  // the same space.
  if ((Flags & DT_CALCRECT) != 0 && (text.empty() || (FShowAccelChar && text == L"&"))) text += L" ";
  // Without accelerators, '&' is drawn literally.
  if (!FShowAccelChar) Flags |= DT_NOPREFIX;
  ::DrawTextW(ACanvas->Handle(), text.c_str(), static_cast<int>(text.size()), ARect.AsRECT(), Flags);
}

UINT TkaLabel::TextFlags() const {
  // Indexed by the alignment's ordinal, so the order must stay left, right, center as in
  // TAlignment.
  static constexpr UINT kAlignments[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
  UINT flags = DT_EXPANDTABS | kAlignments[FAlignment];
  if (FWordWrap) flags |= DT_WORDBREAK;
  if (!FShowAccelChar) flags |= DT_NOPREFIX;
  flags = DrawTextBiDiModeFlags(flags);
  // Path ellipsis shortens the middle of the text, end ellipsis its end; an auto-sized label is
  // never shortened.
  if (!FAutoSize && FShowEllipsis) flags |= FPathEllipsis ? DT_PATH_ELLIPSIS : DT_END_ELLIPSIS;
  return flags;
}

void TkaLabel::AdjustBounds() {
  // While reading, Loaded does the fit later; top, bottom and client alignments fix the size from
  // the parent, so nothing is resized.
  if (ComponentState().Contains(csReading) || !FAutoSize) return;
  if (Align() == alTop || Align() == alBottom || Align() == alClient) return;
  const bool glow = FGlowEffect->Enabled();
  // Example: offset 2 and glow size 5 add 12 pixels to both width and height.
  const int grow = glow ? FGlowEffect->Offset() + 2 * FGlowEffect->GlowSize() : 0;
  // Wrapped text is measured in the room the text gets, not in the whole label: measured in
  // the glow margins too, a wrapped label would widen by them at every adjustment.
  TRect r(0, 0, std::max(Width() - grow, 0), Height());
  UINT flags = DT_CALCRECT | DT_EXPANDTABS;
  if (FWordWrap) flags |= DT_WORDBREAK;
  {
    // A 1x1 bitmap canvas with the label's font measures without the label's window; it is
    // released at the end of the block.
    TBitmap measure(1, 1);
    measure.Canvas()->SetFont(Font());
    DoDrawText(measure.Canvas(), r, flags);
  }
  // Example: text measured at 80x16 with grow 12 gives a 92x28 label.
  const int w = r.Width() + grow, h = r.Height() + grow;
  int alignment = FAlignment;
  // Right-to-left reading mirrors the alignment, so a left-aligned label keeps its right edge
  // instead.
  if (UseRightToLeftAlignment()) ChangeBiDiModeAlignment(alignment);
  // The right edge stays where it is with the final width, glow margins included.
  const int left = alignment == taRightJustify ? Left() + Width() - w : Left();
  // Example: Left 10, Width 100, new width 92 right-justified: left becomes 18, right edge stays
  // at 110.
  SetBounds(left, Top(), w, h);
}

// ---- Drawing --------------------------------------------------------------------------------

void TkaLabel::ApplyFontColor(TCanvas* ACanvas, TkasCtrlState ACtrlState) {
  if (FHighContrast) {
    // High contrast knows only normal and disabled text here; every other state falls back to
    // normal.
    ACanvas->Font()->SetColor(HighContrastColor(kahcText, ACtrlState == kasDisabled ? kasDisabled : kasNormal));
    return;
  }
  // Outside a custom style with font styling, the canvas keeps the Font colour set by DrawControl.
  if (!StyleElements().Contains(seFont) || !IsCustomStyleActive(this)) return;
  if (ACtrlState != kasNormal || !FUseFontColorToStyleColor)
    ACanvas->Font()->SetColor(GetCheckBoxTextColor(ACtrlState, this));
  else
    ACanvas->Font()->SetColor(GetStyleSystemColor(Font()->Color(), this));
}

bool TkaLabel::NeedGlowRebuild(TCanvas* ACanvas, const TRect& ARect, UINT Flags) {
  TFont* font = ACanvas->Font();
  TGlowKey key;
  key.Caption = Caption();
  key.Width = Width();
  key.Height = Height();
  key.GlowColor = FGlowEffect->GetColor();
  key.FontName = font->Name();
  key.FontSize = font->Size();
  key.FontStyle = font->Style();
  key.Alignment = FAlignment;
  key.ShowAccelChar = FShowAccelChar;
  key.Layout = FLayout;
  key.WordWrap = FWordWrap;
  key.ShowEllipsis = FShowEllipsis;
  key.PathEllipsis = FPathEllipsis;
  // The glow is made for one text rectangle and one set of flags; a vertical alignment or
  // auto-size change alters them without touching the values above.
  key.TextRect = ARect;
  key.Flags = Flags;
  // Either the OnChange invalidation or any key difference forces a rebuild; the key is stored
  // either way, so this must run once per glow paint.
  const bool rebuild = FUpdateGlowBuffer || !(key == FGlowKey);
  FGlowKey = std::move(key);
  FUpdateGlowBuffer = false;
  return rebuild;
}

void TkaLabel::DrawControl(TCanvas* ACanvas, TkasCtrlState ACtrlState) {
  // Read on every paint, so switching high contrast on or off shows at the next paint.
  FHighContrast = IsHighContrastOn();
  ACanvas->SetFont(Font());
  ApplyFontColor(ACanvas, ACtrlState);
  ACanvas->Brush()->SetStyle(bsClear);
  const bool glow = FGlowEffect->Enabled();
  const int g = glow ? FGlowEffect->GlowSize() : 0;
  const int o = glow ? FGlowEffect->Offset() : 0;
  // Example: glow 5, offset 2, 100x30 label: r = (3,3,93,23).
  TRect r = glow ? TRect(g - o, g - o, Width() - g - o, Height() - g - o) : TRect(0, 0, Width(), Height());
  // An offset larger than the glow size would give a negative start; it is clamped to the control.
  r.Left = std::max(r.Left, 0);
  r.Top = std::max(r.Top, 0);
  const UINT flags = TextFlags();
  if (FVertAlignment != kavtaTop) {
    TRect m = r;
    DoDrawText(ACanvas, m, flags | DT_CALCRECT);
    const int h = m.Height();
    // Example: Height 30, text 16 high: centred top 7; bottom top 14, then with glow 5 and offset
    // 2 raised by 7 to top 7.
    r.Top = FVertAlignment == kavtaCenter ? (Height() - h) / 2 : Height() - h;
    r.Bottom = r.Top + h;
    if (FVertAlignment == kavtaBottom && glow) r.Offset(0, -(g + o));
  }
  // In high contrast the text stays where the glow would put it, without the halo.
  if (!glow || FHighContrast) {
    DoDrawText(ACanvas, r, flags);
    return;
  }
  // The flags already carry the right-to-left adjustment; a second one would flip the
  // alignment back.
  DrawTextWithGlowBuffer(FGlowBuffer, NeedGlowRebuild(ACanvas, r, flags), ACanvas, !FShowAccelChar, false,
                         FGlowEffect->GetAlphaValue(), FGlowEffect->Intensive(), g, FGlowEffect->GetColor(), o, flags,
                         GetLabelText(), r);
}

// ---- Mouse and keys -------------------------------------------------------------------------

void TkaLabel::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  inherited::MouseDown(Button, Shift, X, Y);
  if (FDragForm) FDragger.MouseDown(this, Button, Shift, FDragTopForm);
}

void TkaLabel::MouseMove(TShiftState Shift, int X, int Y) {
  inherited::MouseMove(Shift, X, Y);
  FDragger.MouseMove();
}

void TkaLabel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  inherited::MouseUp(Button, Shift, X, Y);
  FDragger.MouseUp();
}

void TkaLabel::CMDialogChar(TMessage& Message) {
  inherited::Dispatch(Message);
  if (FFocusControl == nullptr || !Enabled() || !FShowAccelChar) return;
  // Only a key matching the caption's accelerator, on an enabled label with accelerators shown,
  // moves the focus; Result 1 marks the key as handled.
  if (!IsAccel(static_cast<WORD>(Message.WParam), Caption()) || !FFocusControl->CanFocus()) return;
  FFocusControl->SetFocus();
  Message.Result = 1;
}

void TkaLabel::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CM_TEXTCHANGED:
      // The window keeps its text; the face is redrawn from the cached background.
      if (HandleAllocated()) ::SetWindowTextW(WindowHandle(), Caption().c_str());
      // The inherited handler is not called for text changes; the label re-measures and redraws
      // itself.
      AdjustBounds();
      RePaintControl();
      break;
    case CM_FONTCHANGED:
      // The inherited handler applies the new font before the refit measures with it.
      inherited::Dispatch(Message);
      AdjustBounds();
      break;
    case CM_DIALOGCHAR: CMDialogChar(Message); break;
    default: inherited::Dispatch(Message); break;
  }
}

// ---- Layout registration --------------------------------------------------------------------

KA_REGISTER_ENUM(TkaVertAlignment,
                 {{L"kavtaTop", kavtaTop}, {L"kavtaCenter", kavtaCenter}, {L"kavtaBottom", kavtaBottom}});
// Registers the enums by name so the layout streaming can read and write them.
KA_REGISTER_ENUM(TTextLayout, {{L"tlTop", tlTop}, {L"tlCenter", tlCenter}, {L"tlBottom", tlBottom}});

// GlowEffect is registered with its getter only; the owned effect object is read through it.
KA_REGISTER_CLASS(TkaLabel, [](auto& c) {
  c.Property(L"Alignment", &TkaLabel::Alignment, &TkaLabel::SetAlignment);
  c.Property(L"VertAlignment", &TkaLabel::VertAlignment, &TkaLabel::SetVertAlignment);
  c.Property(L"Layout", &TkaLabel::Layout, &TkaLabel::SetLayout);
  c.Property(L"AutoSize", &TkaLabel::AutoSize, &TkaLabel::SetAutoSize);
  c.Property(L"WordWrap", &TkaLabel::WordWrap, &TkaLabel::SetWordWrap);
  c.Property(L"ShowAccelChar", &TkaLabel::ShowAccelChar, &TkaLabel::SetShowAccelChar);
  c.Property(L"ShowEllipsis", &TkaLabel::ShowEllipsis, &TkaLabel::SetShowEllipsis);
  c.Property(L"PathEllipsis", &TkaLabel::PathEllipsis, &TkaLabel::SetPathEllipsis);
  c.Property(L"FocusControl", &TkaLabel::FocusControl, &TkaLabel::SetFocusControl);
  c.Property(L"GlowEffect", &TkaLabel::GlowEffect);
  c.Property(L"DragForm", &TkaLabel::DragForm, &TkaLabel::SetDragForm);
  c.Property(L"DragTopForm", &TkaLabel::DragTopForm, &TkaLabel::SetDragTopForm);
  c.Property(L"UseFontColorToStyleColor", &TkaLabel::UseFontColorToStyleColor,
             &TkaLabel::SetUseFontColorToStyleColor);
});
