/*
 * Draws a label with GDI+: a plain or gradient-filled shape, rectangular or rounded, with an
 * optional frame, then the caption through GDI+ or GDI, optionally with a glow taken from a cached
 * buffer. Each paint, DrawControl first refreshes the high-contrast flag that DrawShape and
 * ApplyFontColor read, then paints the shape, then places and draws the text. With AutoSize,
 * AdjustBounds measures the text on a scratch canvas and refits the bounds after loading and on
 * text, font, margin, wrapping or glow changes. A left press can also drag the parent form, and an
 * accelerator in the caption focuses FocusControl.
 */
#include "lib/kaGPControls/GPLabel.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "framework/Forms.h"
#include "framework/TypeInfo.h"
#include "lib/kaDrawUtils/Colors.h"
#include "lib/kaDrawUtils/Composition.h"
#include "lib/kaGPControls/GPScaling.h"
#include "lib/kaGPUtils/GPPrimitives.h"

using namespace Gdiplus;

namespace {

// One closed figure of four quarter arcs over R: top corners of diameter D, bottom corners
// one pixel wider when R is taller than D, so they meet the pixel grid as the top ones do.
void AddLabelFigure(GraphicsPath& Path, const TGPRectF& R, float D) {
  Path.StartFigure();
  // GDI+ angles run clockwise from the x axis, so 180 to 270 is the top-left corner, then
  // top-right, bottom-right and bottom-left. With R = (0, 0, 100, 20) and D = 8, the top boxes sit
  // at x 0 and 92, and the bottom boxes (D 9) at y 11, x 91 and 0.
  Path.AddArc(R.X, R.Y, D, D, 180, 90);
  Path.AddArc(R.X + R.Width - D, R.Y, D, D, 270, 90);
  if (R.Height > D) D += 1;
  Path.AddArc(R.X + R.Width - D, R.Y + R.Height - D, D, D, 0, 90);
  Path.AddArc(R.X, R.Y + R.Height - D, D, D, 90, 90);
  Path.CloseFigure();
}

// Screen coordinates: moving the form shifts client coordinates under the pointer, so a drag
// measured in them would lag by its own motion.
TPoint CursorPos() {
  POINT p{};
  ::GetCursorPos(&p);
  return TPoint(p.x, p.y);
}

}  // namespace

// ---- Construction -------------------------------------------------------------------------

TkaGPLabel::TkaGPLabel(TComponent* AOwner) : TkaCustomControl(AOwner), FGlowEffect(new TkaGlowEffect(this)) {
  FControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csOpaque, csDoubleClicks, csReplicatable};
  FGlowEffect->SetColor(clBtnShadow);
  // Changes made while loading are skipped; otherwise the glow buffer is marked stale for the next
  // paint and the bounds are refitted.
  FGlowEffect->OnChange = [this](TObject*) {
    if (ComponentState().Contains(csLoading)) return;
    FUpdateGlowBuffer = true;
    RePaintControl();
    AdjustBounds();
  };
  FTransparentBackground = true;
  Font()->SetColor(clBtnText);
  // Set last: the font change above fits the bounds to the (empty) text.
  FWidth = 65;
  FHeight = 17;
}

// The glow buffer is created by the drawing helper and owned here; the glow effect is freed
// through the framework.
TkaGPLabel::~TkaGPLabel() {
  delete FGlowBuffer;
  FGlowEffect->Free();
}

void TkaGPLabel::Loaded() {
  inherited::Loaded();
  // AdjustBounds does nothing while the layout is being read, so the fit is done once here with
  // all properties in place.
  AdjustBounds();
}

void TkaGPLabel::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  // Without this, a later accelerator key would reach a freed control through CMDialogChar.
  if (Operation == opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

void TkaGPLabel::ChangeScale(int M, int D, bool isDpiChange) {
  // Margins, frame width and radius are scaled together before the base scales bounds and font;
  // FScaleFrameWidth is handed along with them.
  ScaleFrameGeometry({FContentMarginLeft, FContentMarginRight, FContentMarginTop, FContentMarginBottom,
                      FFrameWidth, FFrameRadius, FScaleFrameWidth},
                     M, D);
  inherited::ChangeScale(M, D, isDpiChange);
}

// ---- Properties ---------------------------------------------------------------------------

void TkaGPLabel::SetContentMargin(int& Field, int Value) {
  // Negative and unchanged values are ignored; the bounds are refitted only when AutoSize is on.
  if (Value < 0 || Field == Value) return;
  Field = Value;
  if (FAutoSize) AdjustBounds();
  RePaintControl();
}

void TkaGPLabel::SetDisabledFontColor(TColor Value) {
  if (FDisabledFontColor == Value) return;
  FDisabledFontColor = Value;
  // Only the disabled state reads this colour, so an enabled label needs no repaint.
  if (!Enabled()) RePaintControl();
}

void TkaGPLabel::SetFrameWidth(int Value) {
  if (Value < 0) return;
  SetAndRepaint(FFrameWidth, Value);
}

void TkaGPLabel::SetFillGradientAngle(int Value) {
  // Angles outside -360 to 360 are ignored, not wrapped.
  if (Value < -360 || Value > 360) return;
  SetAndRepaint(FFillGradientAngle, Value);
}

void TkaGPLabel::SetFrameRadius(int Value) {
  // A negative radius would draw arcs of negative size; it is refused outright.
  if (Value < 0) return;
  SetAndRepaint(FFrameRadius, Value);
}

void TkaGPLabel::SetAutoSize(bool Value) {
  if (FAutoSize == Value) return;
  FAutoSize = Value;
  // AdjustBounds returns at once when AutoSize is off, so turning it off keeps the current size.
  AdjustBounds();
}

void TkaGPLabel::SetWordWrap(bool Value) {
  if (FWordWrap == Value) return;
  FWordWrap = Value;
  AdjustBounds();
  RePaintControl();
}

// ---- Text -----------------------------------------------------------------------------------

void TkaGPLabel::DoDrawText(Graphics* G, Gdiplus::Font* Font, TCanvas* ACanvas, TRect& R, UINT Flags) {
  String text = GetLabelText();
  // When measuring, empty text or a lone "&" that would become a prefix is padded with a space, so
  // the result has one line's height instead of zero.
  if ((Flags & DT_CALCRECT) != 0 && (text.empty() || (FShowAccelChar && text == L"&"))) text += L" ";
  // Without accelerators an ampersand is drawn as itself.
  if (!FShowAccelChar) Flags |= DT_NOPREFIX;
  if (DrawTextMode() == kadtmGDIPlus) {
    GPDrawText(G, Font, ACanvas, R, text, Flags, 0);
    return;
  }
  ::DrawTextW(ACanvas->Handle(), text.c_str(), static_cast<int>(text.size()), R.AsRECT(), Flags);
}

// Top, bottom and client alignment set the size from the parent, so no fit is done for them.
void TkaGPLabel::AdjustBounds() {
  if (ComponentState().Contains(csReading) || !FAutoSize) return;
  if (Align() == alTop || Align() == alBottom || Align() == alClient) return;
  TBitmap measure(1, 1);
  TCanvas* canvas = measure.Canvas();
  canvas->Font()->Assign(Font());
  // Wrapped text is measured in the width the text gets inside the margins; measured in the
  // whole width, every adjustment would widen the label by the margins again.
  TRect r(0, 0, std::max(0, Width() - FContentMarginLeft - FContentMarginRight), Height());
  DoDrawText(nullptr, nullptr, canvas, r, DT_CALCRECT | DT_EXPANDTABS | (FWordWrap ? DT_WORDBREAK : 0));
  const int w = r.Right + FContentMarginLeft + FContentMarginRight;
  const int h = r.Bottom + FContentMarginTop + FContentMarginBottom;
  int alignment = FAlignment;
  if (UseRightToLeftAlignment()) ChangeBiDiModeAlignment(alignment);
  // A right-justified label keeps its right edge: Left 10 and Width 100 refitted to w 60 give left
  // 50, right still 110. Right-to-left reading first flips the alignment.
  const int left = alignment == taRightJustify ? Left() + Width() - w : Left();
  SetBounds(left, Top(), w, h);
}

UINT TkaGPLabel::TextFlags() const {
  UINT flags = DT_EXPANDTABS | (FWordWrap ? DT_WORDBREAK : 0);
  if (FAlignment == taRightJustify) flags |= DT_RIGHT;
  else if (FAlignment == taCenter) flags |= DT_CENTER;
  if (!FShowAccelChar) flags |= DT_NOPREFIX;
  flags = DrawTextBiDiModeFlags(flags);
  // An auto-sized label always fits its text, so only a fixed-size one gets an ellipsis.
  if (!FAutoSize && FShowEllipsis) flags |= FPathEllipsis ? DT_PATH_ELLIPSIS : DT_END_ELLIPSIS;
  return flags;
}

// Compares everything the glow bitmap depends on with the copies from the last call, then stores
// the current values and clears the pending flag; a second call in the same paint would therefore
// return false, so it is called once per paint.
bool TkaGPLabel::NeedGlowBufferUpdate(TCanvas* ACanvas) {
  TFont* font = ACanvas->Font();
  const String caption = Caption();
  const TColor glowColor = FGlowEffect->GetColor();
  const bool changed = FUpdateGlowBuffer || FStoredCaption != caption || FStoredWidth != Width() ||
                       FStoredHeight != Height() || FStoredGlowColor != glowColor ||
                       FStoredFontName != font->Name() || FStoredFontSize != font->Size() ||
                       FStoredFontStyle != font->Style() || FStoredAlignment != FAlignment ||
                       FStoredShowAccelChar != FShowAccelChar || FStoredLayout != FLayout ||
                       FStoredWordWrap != FWordWrap || FStoredPathEllipsis != FPathEllipsis ||
                       FStoredShowEllipsis != FShowEllipsis;
  FStoredCaption = caption;
  FStoredWidth = Width();
  FStoredHeight = Height();
  FStoredGlowColor = glowColor;
  FStoredFontName = font->Name();
  FStoredFontSize = font->Size();
  FStoredFontStyle = font->Style();
  FStoredAlignment = FAlignment;
  FStoredShowAccelChar = FShowAccelChar;
  FStoredLayout = FLayout;
  FStoredWordWrap = FWordWrap;
  FStoredPathEllipsis = FPathEllipsis;
  FStoredShowEllipsis = FShowEllipsis;
  FUpdateGlowBuffer = false;
  return changed;
}

// ---- Drawing --------------------------------------------------------------------------------

void TkaGPLabel::DrawShape(Graphics& G) {
  // High contrast keeps the shape's extent, opaque: the fill in button face without a
  // gradient, the frame in button text.
  const uint8_t frameAlpha = FHighContrast ? 255 : FFrameColorAlpha;
  const float fw = static_cast<float>(FFrameWidth);
  const TGPRectF whole = RectToGPRect(TRect(0, 0, Width(), Height()));
  TGPRectF stroke = whole;
  // The pen is centred on its path, so the stroke rectangle is inset by half the width: Width 100
  // and frame 2 give a stroke from 1 to 99.
  if (FFrameWidth > 0) InflateGPRect(stroke, -fw / 2, -fw / 2);
  TGPRectF fill = whole;
  // With an opaque rounded frame the fill reaches the frame's centre line and the frame covers its
  // edge; a translucent one gets a fill inset by the full width (2 to 98 for frame 2), ending at
  // the frame's inner edge.
  if (FFrameRadius > 0 && FFrameWidth > 0) {
    // A translucent frame must not overlap the fill, or the overlap shows darker.
    if (frameAlpha == 255)
      fill = stroke;
    else
      InflateGPRect(fill, -fw, -fw);
  }
  // High contrast changes the colours only; whether fill and frame are drawn still follows the
  // colour and alpha properties.
  const bool drawFill = FFillColor != clNone && FFillColorAlpha != 0;
  const bool drawFrame = FFrameWidth > 0 && FFrameColor != clNone && FFrameColorAlpha != 0;
  const Gdiplus::Color begin(FHighContrast ? ToGPColor(HighContrastColor(kahcFace, kasNormal), 255)
                                           : ToGPColor(GetStyleSystemColor(FFillColor, this), FFillColorAlpha));
  // Both brushes live on the stack until the end of the function; brush points at whichever one
  // was created.
  std::optional<SolidBrush> solid;
  std::optional<LinearGradientBrush> gradient;
  Brush* brush = nullptr;
  if (FFillColor2 == clNone || FHighContrast) {
    brush = &solid.emplace(begin);
  } else {
    TGPRectF area = fill;
    // One pixel larger, so antialiased edge pixels of the fill still fall inside the gradient's
    // rectangle.
    InflateGPRect(area, 1, 1);
    brush = &gradient.emplace(area, begin,
                              Gdiplus::Color(ToGPColor(GetStyleSystemColor(FFillColor2, this), FFillColor2Alpha)),
                              static_cast<REAL>(FFillGradientAngle), FALSE);
  }
  const TColor frameColor =
      FHighContrast ? HighContrastColor(kahcText, kasNormal) : GetStyleSystemColor(FFrameColor, this);
  Pen pen(Gdiplus::Color(ToGPColor(frameColor, frameAlpha)), fw);
  if (FFrameRadius > 0) {
    if (drawFill) {
      float d = 2.0f * static_cast<float>(FFrameRadius);
      // The inset fill needs a smaller corner so its curve follows the frame's inner edge: radius
      // 6 and frame 2 give diameter 12 less 2, that is 10, never below 1.
      if (FFrameWidth >= 1 && frameAlpha != 255) d = std::max(1.0f, d - fw);
      GraphicsPath path(FillModeAlternate);
      AddLabelFigure(path, fill, d);
      G.FillPath(brush, &path);
    }
    if (drawFrame) {
      GraphicsPath path(FillModeAlternate);
      AddLabelFigure(path, stroke, 2.0f * static_cast<float>(FFrameRadius));
      G.DrawPath(&pen, &path);
    }
    return;
  }
  if (drawFill) G.FillRectangle(brush, fill);
  if (drawFrame) G.DrawRectangle(&pen, stroke);
}

void TkaGPLabel::ApplyFontColor(TCanvas* ACanvas, TkasCtrlState ACtrlState) {
  if (FHighContrast) {
    // High contrast knows only normal and disabled text; hot and pressed states draw as normal.
    ACanvas->Font()->SetColor(HighContrastColor(kahcText, ACtrlState == kasDisabled ? kasDisabled : kasNormal));
    return;
  }
  TColor color = ACtrlState == kasNormal ? GetStyleSystemColor(Font()->Color(), this)
                                         : GetCheckBoxTextColor(ACtrlState, this);
  // A set disabled colour overrides the state colour only for the disabled state.
  if (ACtrlState == kasDisabled && FDisabledFontColor != clNone)
    color = GetStyleSystemColor(FDisabledFontColor, this);
  ACanvas->Font()->SetColor(color);
}

void TkaGPLabel::DrawControl(TCanvas* ACanvas, TkasCtrlState ACtrlState) {
  // Read on every paint, so switching high contrast on or off takes effect at the next repaint.
  FHighContrast = IsHighContrastOn();
  const bool gdiPlusText = DrawTextMode() == kadtmGDIPlus;
  GPEnsureStarted();
  auto g = std::make_unique<Graphics>(ACanvas->Handle());
  g->SetSmoothingMode(SmoothingModeHighQuality);
  g->SetPixelOffsetMode(PixelOffsetModeHalf);
  DrawShape(*g);
  // In GDI text mode the GDI+ graphics object is released before DrawTextW draws on the same
  // device context; g.get() is then null, which the GDI path does not use.
  if (!gdiPlusText) g.reset();

  ACanvas->Font()->Assign(Font());
  ApplyFontColor(ACanvas, ACtrlState);
  ACanvas->Brush()->SetStyle(bsClear);
  TRect t(FContentMarginLeft, FContentMarginTop, Width() - FContentMarginRight, Height() - FContentMarginBottom);
  const UINT flags = TextFlags();
  const bool glow = FGlowEffect->Enabled();
  if (FVertAlignment != kavtaTop) {
    TRect measure = t;
    DoDrawText(g.get(), nullptr, ACanvas, measure, flags | DT_CALCRECT);
    const int h = measure.Height();
    // Placed in the whole height, not inside the top and bottom margins: Height 40 and text height
    // 15 give top 13 when centred and 25 at the bottom.
    t.Top = FVertAlignment == kavtaCenter ? Height() / 2 - h / 2 : Height() - h;
    t.Bottom = t.Top + h;
    // At the bottom the text moves up by the glow's size plus offset (5 and 2 give 7), so the halo
    // below it is not cut off.
    if (FVertAlignment == kavtaBottom && glow) t.Offset(0, -(FGlowEffect->GlowSize() + FGlowEffect->Offset()));
  }
  // In high contrast the text stays where the glow would put it, without the halo.
  if (glow && !gdiPlusText && !FHighContrast) {
    // The glow is drawn only in GDI text mode; in GDI+ mode the text is drawn plainly below.
    DrawTextWithGlowBuffer(FGlowBuffer, NeedGlowBufferUpdate(ACanvas), ACanvas, !FShowAccelChar,
                           BiDiMode() == bdRightToLeft, FGlowEffect->GetAlphaValue(), FGlowEffect->Intensive(),
                           FGlowEffect->GlowSize(), FGlowEffect->GetColor(), FGlowEffect->Offset(), flags,
                           GetLabelText(), t);
    return;
  }
  DoDrawText(g.get(), nullptr, ACanvas, t, flags);
}

// ---- Form dragging and accelerator -----------------------------------------------------------

void TkaGPLabel::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  inherited::MouseDown(Button, Shift, X, Y);
  // Only a plain left press starts a drag; the second press of a double click does not.
  if (!FDragForm || Button != mbLeft || Shift.Contains(ssDouble)) return;
  TCustomForm* form = GetParentForm(this, FDragTopForm);
  // A maximised form is not moved.
  if (form == nullptr || form->WindowState() == wsMaximized) return;
  FForm = form;
  FDown = true;
  FDownP = CursorPos();
}

void TkaGPLabel::MouseMove(TShiftState Shift, int X, int Y) {
  inherited::MouseMove(Shift, X, Y);
  if (!FDragForm || !FDown || FForm == nullptr) return;
  const TPoint p = CursorPos();
  // The form moves by the cursor's travel since the last move, then that position becomes the new
  // reference: a press at (500, 300) and a move to (510, 305) shift it by 10 and 5.
  FForm->SetBounds(FForm->Left() + p.X - FDownP.X, FForm->Top() + p.Y - FDownP.Y, FForm->Width(), FForm->Height());
  FDownP = p;
}

void TkaGPLabel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  inherited::MouseUp(Button, Shift, X, Y);
  // Any button's release ends the drag.
  FDown = false;
  FForm = nullptr;
}

void TkaGPLabel::CMDialogChar(TMessage& Message) {
  // The base handles the character first; the focus control is tried afterwards.
  inherited::Dispatch(Message);
  if (FFocusControl == nullptr || !Enabled() || !FShowAccelChar || !IsAccel(Message.CharCode(), Caption())) return;
  if (!FFocusControl->CanFocus()) return;
  FFocusControl->SetFocus();
  // A non-zero result marks the character as handled.
  Message.Result = 1;
}

void TkaGPLabel::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED:
      // The base runs first so the new text or font is in place before it is measured and painted.
      inherited::Dispatch(Message);
      AdjustBounds();
      RePaintControl();
      break;
    case CM_DIALOGCHAR: CMDialogChar(Message); break;
    default: inherited::Dispatch(Message); break;
  }
}

// ---- Layout streaming -----------------------------------------------------------------------

// The classic label's unit registers these too; a program without it still reads them.
KA_REGISTER_ENUM(TkaVertAlignment, {{L"kavtaTop", kavtaTop}, {L"kavtaCenter", kavtaCenter}, {L"kavtaBottom", kavtaBottom}});
// Streamed by name, so layouts hold these values as the names listed here.
KA_REGISTER_ENUM(TTextLayout, {{L"tlTop", tlTop}, {L"tlCenter", tlCenter}, {L"tlBottom", tlBottom}});

using TLbl = TkaGPLabel;
KA_REGISTER_CLASS(TkaGPLabel, [](auto& c) {
  c.Property(L"DragForm", &TLbl::DragForm, &TLbl::SetDragForm);
  c.Property(L"DragTopForm", &TLbl::DragTopForm, &TLbl::SetDragTopForm);
  c.Property(L"DrawTextMode", &TLbl::DrawTextMode, &TLbl::SetDrawTextMode);
  c.Property(L"ContentMarginLeft", &TLbl::ContentMarginLeft, &TLbl::SetContentMarginLeft);
  c.Property(L"ContentMarginRight", &TLbl::ContentMarginRight, &TLbl::SetContentMarginRight);
  c.Property(L"ContentMarginTop", &TLbl::ContentMarginTop, &TLbl::SetContentMarginTop);
  c.Property(L"ContentMarginBottom", &TLbl::ContentMarginBottom, &TLbl::SetContentMarginBottom);
  c.Property(L"DisabledFontColor", &TLbl::DisabledFontColor, &TLbl::SetDisabledFontColor);
  c.Property(L"FrameWidth", &TLbl::FrameWidth, &TLbl::SetFrameWidth);
  c.Property(L"FillColor", &TLbl::FillColor, &TLbl::SetFillColor);
  c.Property(L"FillColorAlpha", &TLbl::FillColorAlpha, &TLbl::SetFillColorAlpha);
  c.Property(L"FillColor2", &TLbl::FillColor2, &TLbl::SetFillColor2);
  c.Property(L"FillColor2Alpha", &TLbl::FillColor2Alpha, &TLbl::SetFillColor2Alpha);
  c.Property(L"FillGradientAngle", &TLbl::FillGradientAngle, &TLbl::SetFillGradientAngle);
  c.Property(L"FrameColor", &TLbl::FrameColor, &TLbl::SetFrameColor);
  c.Property(L"FrameColorAlpha", &TLbl::FrameColorAlpha, &TLbl::SetFrameColorAlpha);
  c.Property(L"FrameRadius", &TLbl::FrameRadius, &TLbl::SetFrameRadius);
  c.Property(L"ScaleFrameWidth", &TLbl::ScaleFrameWidth, &TLbl::SetScaleFrameWidth);
  // Registered with a getter only.
  c.Property(L"GlowEffect", &TLbl::GlowEffect);
  c.Property(L"AutoSize", &TLbl::AutoSize, &TLbl::SetAutoSize);
  c.Property(L"Layout", &TLbl::Layout, &TLbl::SetLayout);
  c.Property(L"Alignment", &TLbl::Alignment, &TLbl::SetAlignment);
  c.Property(L"VertAlignment", &TLbl::VertAlignment, &TLbl::SetVertAlignment);
  c.Property(L"FocusControl", &TLbl::FocusControl, &TLbl::SetFocusControl);
  c.Property(L"ShowAccelChar", &TLbl::ShowAccelChar, &TLbl::SetShowAccelChar);
  c.Property(L"WordWrap", &TLbl::WordWrap, &TLbl::SetWordWrap);
  c.Property(L"ShowEllipsis", &TLbl::ShowEllipsis, &TLbl::SetShowEllipsis);
  c.Property(L"PathEllipsis", &TLbl::PathEllipsis, &TLbl::SetPathEllipsis);
});
