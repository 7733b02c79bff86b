/*
 * Holds the state-dependent look of vector buttons and paints it. TkaGPButtonOptions stores
 * per-state colours, alphas and shape settings, fires OnChange from its setters, and answers
 * colour queries for whichever state SetState last chose. TkaGPButtonBadge does the same for the
 * corner counter. GPDrawButtonFace takes the options, an owner snapshot (such as one from
 * GPButtonFaceOwnerOf) and a state, then paints in a fixed order: background, fill, fluent light,
 * frame, drop-down arrow, and last the caller's content in whatever the arrow left of the face.
 * GPDrawButtonBadge paints the pill and records its rectangle, and the registrations at the end
 * expose the properties and enums to layout streaming.
 */
#include "lib/kaGPControls/GPButtonOptions.h"

#include <memory>

#include "framework/Controls.h"
#include "framework/TypeInfo.h"
#include "lib/kaDrawUtils/Colors.h"
#include "lib/kaDrawUtils/Composition.h"
#include "lib/kaGPUtils/GPGlyphs.h"
#include "lib/kaGPUtils/GPPrimitives.h"

using namespace Gdiplus;

// ---- Options ------------------------------------------------------------------------------

void TkaGPButtonOptions::Changed() {
  // Every notifying setter and Assign end here; with no handler attached, a change is stored
  // silently.
  if (OnChange) OnChange(this);
}

// Zero and negative widths are dropped without notice, so the frame width stays positive from its
// default of 1.
void TkaGPButtonOptions::SetFrameWidth(int Value) {
  if (Value > 0) SetValue(FFrameWidth, Value);
}

void TkaGPButtonOptions::SetShapeCornerRadius(int Value) {
  if (Value > 0) SetValue(FShapeCornerRadius, Value);
}

void TkaGPButtonOptions::SetShapeStyle(TkaGPButtonShapeStyle Value) { SetValue(FShapeStyle, Value); }

void TkaGPButtonOptions::SetShapeFillStyle(TkaGPShapeFillStyle Value) { SetValue(FShapeFillStyle, Value); }

void TkaGPButtonOptions::SetShapeFillGradientAngle(int Value) {
  // An out-of-range or unchanged angle returns before anything is stored; for example 400 is
  // dropped, while -360 and 360 are kept.
  if (Value < -360 || Value > 360 || Value == FShapeFillGradientAngle) return;
  FShapeFillGradientAngle = Value;
  // The angle is stored even while the fill is solid, but only a gradient repaints;
  // SetShapeFillStyle's own notification later brings the stored angle into view.
  if (FShapeFillStyle == kagpsfGradient) Changed();
}

void TkaGPButtonOptions::SetShapeFillGradientPressedAngle(int Value) {
  if (Value < -360 || Value > 360 || Value == FShapeFillGradientPressedAngle) return;
  FShapeFillGradientPressedAngle = Value;
  if (FShapeFillStyle == kagpsfGradient) Changed();
}

// Any byte is accepted; it is the step LighterColor and DarkerColor take from the state colour
// when no second colour is set (see MakeFillBrush).
void TkaGPButtonOptions::SetShapeFillGradientColorOffset(uint8_t Value) {
  if (Value == FShapeFillGradientColorOffset) return;
  FShapeFillGradientColorOffset = Value;
  if (FShapeFillStyle == kagpsfGradient) Changed();
}

void TkaGPButtonOptions::SetShapeStyleLineSize(int Value) {
  if (Value >= 0) SetValue(FShapeStyleLineSize, Value);
}

void TkaGPButtonOptions::SetArrowSize(int Value) {
  // A size of 6 or less is ignored, so 7 is the smallest arrow; DrawDropDownArrow also derives the
  // default arrow area from this size.
  if (Value > 6) SetValue(FArrowSize, Value);
}

// 0 works as a mode rather than a size: DrawDropDownArrow then reserves twice ArrowSize.
void TkaGPButtonOptions::SetArrowAreaSize(int Value) {
  if (Value >= 0) SetValue(FArrowAreaSize, Value);
}

void TkaGPButtonOptions::SetArrowType(TkaGPArrowType Value) { SetValue(FArrowType, Value); }

void TkaGPButtonOptions::SetArrowThickness(uint8_t Value) {
  if (Value == 0 || Value == FArrowThickness) return;
  FArrowThickness = Value;
  // The default triangle is filled rather than stroked, so only the modern glyph repaints for a
  // new thickness.
  if (FArrowType == kagpatModern) Changed();
}

void TkaGPButtonOptions::SetStyleColors(bool Value) { SetValue(FStyleColors, Value); }

void TkaGPButtonOptions::Assign(TPersistent* Source) {
  // Any other TPersistent goes to the base class; a matching one is copied field by field and
  // announced with a single Changed at the end, not one per field.
  auto* s = dynamic_cast<TkaGPButtonOptions*>(Source);
  if (s == nullptr) {
    inherited::Assign(Source);
    return;
  }
  FNormalColor = s->FNormalColor;
  FHotColor = s->FHotColor;
  FPressedColor = s->FPressedColor;
  FFocusedColor = s->FFocusedColor;
  FDisabledColor = s->FDisabledColor;
  FFrameNormalColor = s->FFrameNormalColor;
  FFrameHotColor = s->FFrameHotColor;
  FFramePressedColor = s->FFramePressedColor;
  FFrameFocusedColor = s->FFrameFocusedColor;
  FFrameDisabledColor = s->FFrameDisabledColor;
  FFrameWidth = s->FFrameWidth;
  FFontNormalColor = s->FFontNormalColor;
  FFontHotColor = s->FFontHotColor;
  FFontPressedColor = s->FFontPressedColor;
  FFontFocusedColor = s->FFontFocusedColor;
  FFontDisabledColor = s->FFontDisabledColor;
  FNormalColorAlpha = s->FNormalColorAlpha;
  FHotColorAlpha = s->FHotColorAlpha;
  FPressedColorAlpha = s->FPressedColorAlpha;
  FFocusedColorAlpha = s->FFocusedColorAlpha;
  FDisabledColorAlpha = s->FDisabledColorAlpha;
  FFrameNormalColorAlpha = s->FFrameNormalColorAlpha;
  FFrameHotColorAlpha = s->FFrameHotColorAlpha;
  FFramePressedColorAlpha = s->FFramePressedColorAlpha;
  FFrameFocusedColorAlpha = s->FFrameFocusedColorAlpha;
  FFrameDisabledColorAlpha = s->FFrameDisabledColorAlpha;
  FShapeStyle = s->FShapeStyle;
  FShapeCornerRadius = s->FShapeCornerRadius;
  FArrowSize = s->FArrowSize;
  FArrowAreaSize = s->FArrowAreaSize;
  FShapeFillStyle = s->FShapeFillStyle;
  FStyleColors = s->FStyleColors;
  FArrowNormalColor = s->FArrowNormalColor;
  FArrowNormalColorAlpha = s->FArrowNormalColorAlpha;
  FArrowHotColor = s->FArrowHotColor;
  FArrowHotColorAlpha = s->FArrowHotColorAlpha;
  FArrowPressedColor = s->FArrowPressedColor;
  FArrowPressedColorAlpha = s->FArrowPressedColorAlpha;
  FArrowFocusedColor = s->FArrowFocusedColor;
  FArrowFocusedColorAlpha = s->FArrowFocusedColorAlpha;
  FArrowDisabledColor = s->FArrowDisabledColor;
  FArrowDisabledColorAlpha = s->FArrowDisabledColorAlpha;
  FShapeStyleLineSize = s->FShapeStyleLineSize;
  Changed();
}

namespace {

// Picks one of five per-state values; kasNormal and any state not listed fall through to Normal.
template <class T>
T ForState(TkasCtrlState State, T Normal, T Hot, T Pressed, T Focused, T Disabled) {
  switch (State) {
    case kasHot: return Hot;
    case kasPressed: return Pressed;
    case kasFocused: return Focused;
    case kasDisabled: return Disabled;
    default: return Normal;
  }
}

}  // namespace

// With StyleColors the stored colour goes through GetStyleSystemColor with FControl, which may be
// nullptr; without it the colour comes back as stored.
TColor TkaGPButtonOptions::Mapped(TColor Color) const {
  return FStyleColors ? GetStyleSystemColor(Color, FControl) : Color;
}

void TkaGPButtonOptions::SetState(TkasCtrlState Value) {
  FState = Value;
  // The getters consult this cached flag rather than asking again, so every colour of one paint
  // agrees on the contrast setting.
  FHighContrast = IsHighContrastOn();
}

TColor TkaGPButtonOptions::GetColor() const {
  // In high contrast the stored colours are bypassed entirely, and the alpha getters answer 255.
  if (FHighContrast) return HighContrastColor(kahcFace, FState);
  return Mapped(ForState(FState, FNormalColor, FHotColor, FPressedColor, FFocusedColor, FDisabledColor));
}

// MakeFillBrush compares this result with clNone to choose between a two-colour gradient and one
// derived from GetColor.
TColor TkaGPButtonOptions::GetColor2() const {
  if (FHighContrast) return HighContrastColor(kahcFace, FState);
  return Mapped(ForState(FState, FNormalColor2, FHotColor2, FPressedColor2, FFocusedColor2, FDisabledColor2));
}

// Takes an explicit state so GPDrawButtonFace can ask for the pressed frame while the fill uses
// another state.
TColor TkaGPButtonOptions::GetFrameColor(TkasCtrlState AState) const {
  if (FHighContrast) return HighContrastColor(kahcFrame, AState);
  return Mapped(ForState(AState, FFrameNormalColor, FFrameHotColor, FFramePressedColor, FFrameFocusedColor,
                         FFrameDisabledColor));
}

TColor TkaGPButtonOptions::GetFontColor() const {
  if (FHighContrast) return HighContrastColor(kahcText, FState);
  return Mapped(
      ForState(FState, FFontNormalColor, FFontHotColor, FFontPressedColor, FFontFocusedColor, FFontDisabledColor));
}

TColor TkaGPButtonOptions::GetArrowColor() const {
  // In high contrast the arrow shares the text colour role with the caption.
  if (FHighContrast) return HighContrastColor(kahcText, FState);
  return Mapped(ForState(FState, FArrowNormalColor, FArrowHotColor, FArrowPressedColor, FArrowFocusedColor,
                         FArrowDisabledColor));
}

uint8_t TkaGPButtonOptions::GetColorAlpha() const {
  // Fully opaque in high contrast, whatever alpha is stored.
  if (FHighContrast) return 255;
  return ForState(FState, FNormalColorAlpha, FHotColorAlpha, FPressedColorAlpha, FFocusedColorAlpha,
                  FDisabledColorAlpha);
}

uint8_t TkaGPButtonOptions::GetColor2Alpha() const {
  if (FHighContrast) return 255;
  return ForState(FState, FNormalColor2Alpha, FHotColor2Alpha, FPressedColor2Alpha, FFocusedColor2Alpha,
                  FDisabledColor2Alpha);
}

uint8_t TkaGPButtonOptions::GetFrameColorAlpha(TkasCtrlState AState) const {
  if (FHighContrast) return 255;
  return ForState(AState, FFrameNormalColorAlpha, FFrameHotColorAlpha, FFramePressedColorAlpha,
                  FFrameFocusedColorAlpha, FFrameDisabledColorAlpha);
}

uint8_t TkaGPButtonOptions::GetArrowColorAlpha() const {
  if (FHighContrast) return 255;
  return ForState(FState, FArrowNormalColorAlpha, FArrowHotColorAlpha, FArrowPressedColorAlpha,
                  FArrowFocusedColorAlpha, FArrowDisabledColorAlpha);
}

// ---- Badge --------------------------------------------------------------------------------

TkaGPButtonBadge::TkaGPButtonBadge() : FFont(new TFont) {
  FFont->SetName(L"Tahoma");
  FFont->SetStyle(TFontStyles{fsBold});
  FFont->SetColor(clWhite);
  FFont->SetHeight(-11);
  // Font edits repaint only while the badge shows. The lambda captures this, and the destructor
  // frees the font together with the badge.
  FFont->OnChange = [this](TObject*) { ChangedWhileVisible(); };
}

// The badge owns FFont from construction until here.
TkaGPButtonBadge::~TkaGPButtonBadge() { FFont->Free(); }

void TkaGPButtonBadge::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TkaGPButtonBadge*>(Source);
  if (s == nullptr) {
    inherited::Assign(Source);
    return;
  }
  FColor = s->FColor;
  FColorAlpha = s->FColorAlpha;
  FText = s->FText;
  FVisible = s->FVisible;
  // Copies the font's attributes into the badge's own font rather than sharing the source object.
  FFont->Assign(s->FFont);
  // Announces unconditionally, even when both badges are hidden.
  Changed();
}

void TkaGPButtonBadge::Changed() {
  if (OnChange) OnChange(this);
}

// A hidden badge draws nothing, so its edits need no repaint.
void TkaGPButtonBadge::ChangedWhileVisible() {
  if (FVisible) Changed();
}

void TkaGPButtonBadge::SetColor(TColor Value) {
  if (FColor == Value) return;
  FColor = Value;
  ChangedWhileVisible();
}

void TkaGPButtonBadge::SetColorAlpha(uint8_t Value) {
  if (FColorAlpha == Value) return;
  FColorAlpha = Value;
  ChangedWhileVisible();
}

void TkaGPButtonBadge::SetText(const String& Value) {
  if (FText == Value) return;
  FText = Value;
  ChangedWhileVisible();
}

void TkaGPButtonBadge::SetVisible(bool Value) {
  if (FVisible == Value) return;
  FVisible = Value;
  // Showing or hiding always changes the painted face, so this notifies regardless of the old
  // visibility.
  Changed();
}

// ---- Face drawing -------------------------------------------------------------------------

TkaGPButtonFaceOwner GPButtonFaceOwnerOf(const TkaCustomButtonControl* Button) {
  TkaGPButtonFaceOwner O;
  O.Width = Button->Width();
  O.Height = Button->Height();
  O.RightToLeft = Button->BiDiMode() == bdRightToLeft;
  // The arrow and the split zone exist only when there is something to drop down; a SplitButton
  // with no menu paints as a plain button.
  const bool HasDropDown =
      Button->DropDownMenu() != nullptr || Button->GalleryMenu() != nullptr || Button->CustomDropDown();
  O.ShowArrow = Button->ShowMenuArrow() && HasDropDown;
  O.SplitButton = Button->SplitButton() && HasDropDown;
  O.ArrowPosition = Button->ArrowPosition();
  O.ArrowDirection = Button->ArrowDirection();
  O.MouseIn = Button->MouseIn();
  O.Down = Button->Down();
  O.Control = Button;
  // MouseX, MouseY, LightStep, MouseLDown, Light and TransparentBackground keep their defaults
  // here.
  return O;
}

namespace {

// Narrows a surface's clip for its lifetime and puts the previous clip back afterwards,
// also when drawing throws.
class TGPIntersectClip {
 public:
  // The saved region is a copy of the clip at construction, so nested narrowings unwind in reverse
  // order as their objects are destroyed.
  TGPIntersectClip(Graphics* G, const GraphicsPath* Path) : FGraphics(G) {
    G->GetClip(&FSaved);
    G->SetClip(Path, CombineModeIntersect);
  }
  ~TGPIntersectClip() { FGraphics->SetClip(&FSaved, CombineModeReplace); }
  // Not copyable, so each object restores its saved clip exactly once.
  TGPIntersectClip(const TGPIntersectClip&) = delete;
  TGPIntersectClip& operator=(const TGPIntersectClip&) = delete;

 private:
  Graphics* FGraphics;
  Region FSaved;
};

// Returns a solid brush for separators and for the colour fill style, and otherwise a linear
// gradient across Shape.Fill; the caller owns the result.
std::unique_ptr<Brush> MakeFillBrush(TkaGPButtonOptions* O, const TkaGPButtonShape& Shape, TkasCtrlState State,
                                     TGPColor FillColor, bool Separator) {
  if (Separator || O->ShapeFillStyle() == kagpsfColor) return std::make_unique<SolidBrush>(Color(FillColor));
  TGPRectF Span = Shape.Fill;
  // A LinearGradientBrush tiles past its rectangle by default, so the span reaches a little beyond
  // the fill to keep the opposite colour off the edge pixels; tabs along the top or bottom grow by
  // the full frame width.
  const float Grow = Shape.Style == kagpTabTop || Shape.Style == kagpTabBottom ? Shape.FrameWidth : 1.0f;
  InflateGPRect(Span, Grow, Grow);
  const TColor Fill = O->GetColor();
  const uint8_t Alpha = O->GetColorAlpha();
  TGPColor From = 0, To = 0;
  // Second-colour gradient: it runs from the state's fill colour, with the alpha the caller gave,
  // to Color2 with its own alpha.
  if (O->GetColor2() != clNone) {
    From = FillColor;
    To = ToGPColor(O->GetColor2(), O->GetColor2Alpha());
  } else if (Fill != clNone) {
    const int Offset = O->ShapeFillGradientColorOffset();
    From = ToGPColor(LighterColor(Fill, Offset), Alpha);
    To = ToGPColor(DarkerColor(Fill, Offset), Alpha);
  }
  // The default 90 runs top to bottom (GDI+ angles turn clockwise with y pointing down), so the
  // lighter end is on top; the pressed default of -90 reverses it.
  const int Angle = State == kasPressed ? O->ShapeFillGradientPressedAngle() : O->ShapeFillGradientAngle();
  // FALSE keeps the angle from being scaled by the rectangle's aspect ratio.
  return std::make_unique<LinearGradientBrush>(Span, Color(From), Color(To), static_cast<REAL>(Angle), FALSE);
}

// A brush of no alpha anywhere: drawn over, it leaves every pixel as it was (GDI+ would still
// work through each of them).
bool Invisible(Brush* B) {
  // A solid brush counts only if its colour can be read and has alpha 0.
  if (auto* solid = dynamic_cast<SolidBrush*>(B)) {
    Color c;
    return solid->GetColor(&c) == Ok && c.GetAlpha() == 0;
  }
  // Only a plain two-colour gradient is checked; one with interpolation colours counts as visible.
  if (auto* linear = dynamic_cast<LinearGradientBrush*>(B)) {
    Color c[2];
    return linear->GetInterpolationColorCount() == 0 && linear->GetLinearColors(c) == Ok && c[0].GetAlpha() == 0 &&
           c[1].GetAlpha() == 0;
  }
  // Other brush types are always painted.
  return false;
}

void DrawFluentLight(Graphics* G, HDC DC, const TkaGPButtonShape& Shape, const GraphicsPath& FillPath,
                     const TkaGPButtonFaceOwner& Owner) {
  // Nothing is lit unless the button is hovered or pressed; returning here also skips narrowing
  // the clip.
  if (!Owner.MouseLDown && !Owner.MouseIn) return;
  std::unique_ptr<TGPIntersectClip> Clip;
  // The clip stays narrowed until the function returns, covering both lights, and then the
  // previous clip comes back.
  if (Shape.LightClipped) Clip = std::make_unique<TGPIntersectClip>(G, &FillPath);
  if (Owner.MouseLDown) GPDrawPressedLight(G, Shape.Fill, Owner.MouseX, Owner.MouseY, Owner.LightStep);
  // Clipped to a shape, only GDI+ can draw it.
  if (Owner.MouseIn) GPDrawHoverLight(G, Shape.Fill, Owner.MouseX, Shape.LightClipped ? nullptr : DC);
}

// Draws the drop-down arrow and takes its area (and a split button's further room) from
// Content.
void DrawDropDownArrow(Graphics* G, TkaGPButtonOptions* O, const TkaGPButtonFaceOwner& Owner, TRect& Content) {
  const int AS = O->ArrowSize(), AAS = O->ArrowAreaSize();
  // An AAS of 0 means 2*AS: with ArrowSize 9 the strip is 18 pixels.
  const int Area = AAS != 0 ? AAS : 2 * AS;
  const bool Bottom = Owner.ArrowPosition == kaapBottom;
  float X = 0, Y = 0;
  if (Bottom) {
    Content.Bottom -= Area;
    X = static_cast<float>(Owner.Width / 2 - AS / 2);
    // Without an area size the arrow starts right at the reduced content edge; with one it sits
    // inside the strip.
    Y = static_cast<float>(AAS == 0 ? Content.Bottom : Content.Bottom + AAS / 2 - Round(AS / 1.4));
    // Rounded shapes give back part of the strip: all of it (2*AS) with no area size, or half of
    // an explicit one.
    if (O->ShapeStyle() == kagpRounded) Content.Bottom += AAS == 0 ? 2 * AS : AAS / 2;
  } else {
    // Right to left takes the strip from the left: with Content.Left 0, AS 9 and AAS 0, the
    // content starts at 18 and the arrow at X 9.
    if (Owner.RightToLeft) {
      const int AreaLeft = Content.Left;
      Content.Left += Area;
      X = static_cast<float>(AAS == 0 ? Content.Left - AS : AreaLeft + (Area - AS) / 2);
    } else {
      // With width 100, AS 9 and AAS 0, the content ends at 82 and the arrow spans 82 to 91; with
      // AAS 20 the content ends at 80 and the arrow is centred at 80 + 11/2 = 85.
      Content.Right -= Area;
      X = static_cast<float>(AAS == 0 ? Content.Right : Content.Right + (Area - AS) / 2);
    }
    // Vertically centred and one pixel higher; for kagpTabBottom it moves up by the frame width as
    // well.
    Y = static_cast<float>(Owner.Height / 2 - AS / 2 - 1);
    if (O->ShapeStyle() == kagpTabBottom) Y -= static_cast<float>(O->FrameWidth());
  }
  const TGPColor ArrowColor = ToGPColor(O->GetArrowColor(), O->GetArrowColorAlpha());
  const float S = static_cast<float>(AS);
  if (O->ArrowType() == kagpatModern) {
    const bool Right = Owner.ArrowDirection == kaadRight;
    // The modern glyph's box is nudged one pixel down when it points right and one pixel up
    // otherwise.
    const TGPRectF Box(X, Y + (Right ? 1.0f : -1.0f), S, S);
    if (Right)
      GPDrawRightArrowGlyph(G, Box, ArrowColor, 1.0, O->ArrowThickness());
    else
      GPDrawModernDropDownGlyph(G, Box, ArrowColor, 1.0, O->ArrowThickness());
  } else {
    // For S 10, Half is 5: the down triangle is (X, Y+5), (X+5, Y+10), (X+10, Y+5), and the right
    // one is (X+5, Y), (X+10, Y+5), (X+5, Y+10).
    const float Half = static_cast<float>(Round(S / 2));
    PointF P[3];
    if (Owner.ArrowDirection == kaadRight) {
      P[0] = PointF(X + Half, Y);
      P[1] = PointF(X + S, Y + Half);
      P[2] = PointF(X + Half, Y + S);
    } else {
      P[0] = PointF(X, Y + Half);
      P[1] = PointF(X + S / 2, Y + S);
      P[2] = PointF(X + S, Y + Half);
    }
    SolidBrush ArrowBrush{Color(ArrowColor)};
    G->FillPolygon(&ArrowBrush, P, 3);
  }
  // A split button with the default area gives up one more ArrowSize as room for the split zone:
  // at width 100 with AS 9, the content then ends at 73.
  if (Owner.SplitButton && AAS == 0) {
    if (Bottom)
      Content.Bottom -= AS;
    else if (Owner.RightToLeft)
      Content.Left += AS;
    else
      Content.Right -= AS;
  }
}

}  // namespace

void GPDrawButtonFace(TCanvas* Canvas, TkaGPButtonOptions* O, const TkaGPButtonFaceOwner& Owner,
                      TkasCtrlState State, bool Separator, bool DrawContent, const TkaGPButtonContentProc& Content) {
  const int W = Owner.Width, H = Owner.Height;
  // An empty or negative size paints nothing and leaves Options' state untouched.
  if (W <= 0 || H <= 0) return;
  // An opaque owner starts from the style's button face, so translucent fills and antialiased
  // edges blend over that colour.
  if (!Owner.TransparentBackground) {
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(GetStyleSystemColor(clBtnFace, Owner.Control));
    Canvas->FillRect(TRect(0, 0, W, H));
  }
  // This must come before every O getter below, because they read the state and the high-contrast
  // flag set here.
  O->SetState(State);
  // GDI+ has to be running before the Graphics object is made on the canvas handle.
  GPEnsureStarted();
  Graphics G(Canvas->Handle());
  G.SetSmoothingMode(SmoothingModeHighQuality);
  G.SetPixelOffsetMode(PixelOffsetModeHalf);
  // Tabs and shared segment edges run on or past the control's edges; on a canvas larger
  // than the button they must not show.
  G.SetClip(TGPRectF(0, 0, static_cast<REAL>(W), static_cast<REAL>(H)), CombineModeIntersect);

  // A down button under the mouse that paints hot keeps its pressed frame.
  const bool HotDown = O->PressedHotColors() && Owner.MouseIn && Owner.Down;
  // FrameState changes only the frame; the fill still uses State.
  const TkasCtrlState FrameState = HotDown ? kasPressed : State;
  const uint8_t FrameAlpha = O->GetFrameColorAlpha(FrameState);
  const TGPColor FrameColor = ToGPColor(O->GetFrameColor(FrameState), FrameAlpha);
  // A separator is filled with the state's font colour at alpha 50 instead of the face colour.
  const TGPColor FillColor =
      Separator ? ToGPColor(O->GetFontColor(), 50) : ToGPColor(O->GetColor(), O->GetColorAlpha());
  Pen FramePen(Color(FrameColor), static_cast<REAL>(O->FrameWidth()));
  // An ARGB value of 0 (transparent black) counts as no frame, and separators never get one.
  const bool Shown = FrameColor != 0 && !Separator;
  const TkaGPButtonShape Shape =
      GPButtonShape(O->ShapeStyle(), W, H, O->FrameWidth(), O->ShapeCornerRadius(), O->ShapeStyleLineSize(), Shown,
                    FrameAlpha != 255, !Separator && FrameAlpha != 255);

  std::unique_ptr<Brush> FillBrush = MakeFillBrush(O, Shape, State, FillColor, Separator);
  GraphicsPath FillPath(FillModeAlternate);
  GPAddButtonShapeFill(&FillPath, Shape);
  // A plain rectangle of one colour goes through GDI, many times quicker than GDI+ on a DC.
  const bool PixelFill = GPButtonShapeFillIsRect(Shape) && dynamic_cast<SolidBrush*>(FillBrush.get()) != nullptr &&
                         GPFillPixelRect(&G, Canvas->Handle(), FillColor, Shape.Fill);
  // A fully transparent brush is skipped rather than drawn to no effect.
  if (!PixelFill && !Invisible(FillBrush.get())) G.FillPath(FillBrush.get(), &FillPath);
  if (Owner.Light) DrawFluentLight(&G, Canvas->Handle(), Shape, FillPath, Owner);
  // Besides Shown, the top alpha byte must be nonzero, so a colour with alpha 0 but some RGB is
  // not stroked invisibly.
  if (Shown && (FrameColor >> 24) != 0) GPDrawButtonShapeFrame(&G, Shape, &FramePen, FrameColor);

  TRect ContentRect(0, 0, W, H);
  // The arrow shrinks ContentRect in place before Content sees it.
  if (Owner.ShowArrow && !Separator) DrawDropDownArrow(&G, O, Owner, ContentRect);
  // Content is drawn last, above fill, light, frame and arrow, and only when DrawContent is set
  // and a procedure was given.
  if (DrawContent && Content) Content(&G, Canvas, ContentRect);
}

void GPDrawButtonBadge(TCanvas* Canvas, TkaGPButtonBadge* Badge, const TkaGPButtonFaceOwner& Owner,
                       bool StyleColors, TkaDrawTextMode TextMode) {
  // When hidden or empty, nothing is painted and ControlRect keeps its last value.
  if (!Badge->Visible() || Badge->Text().empty()) return;
  Canvas->SetFont(Badge->Font());
  TColor Fill = Badge->Color(), TextColor = Badge->Font()->Color();
  if (StyleColors) {
    Fill = GetStyleSystemColor(Fill, Owner.Control);
    TextColor = GetStyleSystemColor(TextColor, Owner.Control);
  }
  Canvas->Font()->SetColor(TextColor);
  // The height of "Qq" covers ascent and descent; at 13 pixels the pill is 13 + 6 = 19 high.
  int h = Canvas->TextHeight(L"Qq");
  int w = Canvas->TextWidth(Badge->Text());
  const int Grow = h / 2;
  h += Grow;
  // The width never falls below the height: a 7-pixel digit gives max(13, 19) = 19, a circle,
  // while 30 pixels of text give 36.
  w = std::max(w + Grow, h);
  // Right to left puts the pill top-left; otherwise it sits flush with the right edge.
  TRect R = Owner.RightToLeft ? TRect(0, 0, w, h) : TRect(Owner.Width - w, 0, Owner.Width, h);
  Badge->ControlRect = R;
  {
    // The GDI+ surface lives only in this block, so it is gone before GDI writes the text on the
    // same handle.
    GPEnsureStarted();
    Graphics G(Canvas->Handle());
    G.SetSmoothingMode(SmoothingModeHighQuality);
    G.SetPixelOffsetMode(PixelOffsetModeHalf);
    const float X = static_cast<float>(R.Left), Y = static_cast<float>(R.Top), D = static_cast<float>(h);
    GraphicsPath Pill(FillModeAlternate);
    // Four quarter arcs of diameter h, one per corner; with w equal to h they join into a circle.
    Pill.AddArc(X, Y, D, D, 180, 90);
    Pill.AddArc(R.Right - D, Y, D, D, 270, 90);
    Pill.AddArc(R.Right - D, R.Bottom - D, D, D, 0, 90);
    Pill.AddArc(X, R.Bottom - D, D, D, 90, 90);
    Pill.CloseFigure();
    SolidBrush PillBrush{Color(ToGPColor(Fill, Badge->ColorAlpha()))};
    G.FillPath(&PillBrush, &Pill);
    // The GDI+ text mode draws inside the block and returns; every other mode falls through to GDI
    // text.
    if (TextMode == kadtmGDIPlus) {
      TRect TextRect = R;
      GPDrawText(&G, nullptr, Canvas, TextRect, Badge->Text(), DT_CENTER | DT_VCENTER, 255);
      return;
    }
  }
  // The text is centred by its extent: an Extent.cx of 7 in a 19-pixel pill starts at R.Left + 6.
  const TSize Extent = Canvas->TextExtent(Badge->Text());
  // bsClear keeps TextOut from painting a background box over the pill.
  Canvas->Brush()->SetStyle(bsClear);
  Canvas->TextOut(R.Left + (R.Width() - Extent.cx) / 2, R.Top + (R.Height() - Extent.cy) / 2, Badge->Text());
}

// ---- Layout streaming ---------------------------------------------------------------------

KA_REGISTER_ENUM(TkaGPShapeFillStyle, {{L"kagpsfColor", kagpsfColor}, {L"kagpsfGradient", kagpsfGradient}});
// Each enumerator is paired with its own identifier as a wide string, for streaming by name.
KA_REGISTER_ENUM(TkaGPArrowType, {{L"kagpatDefault", kagpatDefault}, {L"kagpatModern", kagpatModern}});
// All 35 shape styles, listed in declaration order.
KA_REGISTER_ENUM(TkaGPButtonShapeStyle,
                 {{L"kagpRect", kagpRect},
                  {L"kagpRoundedRect", kagpRoundedRect},
                  {L"kagpRoundedLeftRight", kagpRoundedLeftRight},
                  {L"kagpSegmentedLeft", kagpSegmentedLeft},
                  {L"kagpSegmentedLeftRounded", kagpSegmentedLeftRounded},
                  {L"kagpSegmentedRight", kagpSegmentedRight},
                  {L"kagpSegmentedRightRounded", kagpSegmentedRightRounded},
                  {L"kagpSegmentedMiddle", kagpSegmentedMiddle},
                  {L"kagpTabLeft", kagpTabLeft},
                  {L"kagpTabLeftRounded", kagpTabLeftRounded},
                  {L"kagpTabRight", kagpTabRight},
                  {L"kagpTabRightRounded", kagpTabRightRounded},
                  {L"kagpTabTop", kagpTabTop},
                  {L"kagpTabBottom", kagpTabBottom},
                  {L"kagpEllipse", kagpEllipse},
                  {L"kagpRounded", kagpRounded},
                  {L"kagpLeftLine", kagpLeftLine},
                  {L"kagpRightLine", kagpRightLine},
                  {L"kagpTopLine", kagpTopLine},
                  {L"kagpBottomLine", kagpBottomLine},
                  {L"kagpLeftLineMargins", kagpLeftLineMargins},
                  {L"kagpRightLineMargins", kagpRightLineMargins},
                  {L"kagpTopLineMargins", kagpTopLineMargins},
                  {L"kagpBottomLineMargins", kagpBottomLineMargins},
                  {L"kagpLeftRightLine", kagpLeftRightLine},
                  {L"kagpTopBottomLine", kagpTopBottomLine},
                  {L"kagpLeftRoundedLine", kagpLeftRoundedLine},
                  {L"kagpTopRoundedLine", kagpTopRoundedLine},
                  {L"kagpRightRoundedLine", kagpRightRoundedLine},
                  {L"kagpBottomRoundedLine", kagpBottomRoundedLine},
                  {L"kagpSegmentedTop", kagpSegmentedTop},
                  {L"kagpSegmentedBottom", kagpSegmentedBottom},
                  {L"kagpSegmentedTopRounded", kagpSegmentedTopRounded},
                  {L"kagpSegmentedBottomRounded", kagpSegmentedBottomRounded},
                  {L"kagpSegmentedMiddleVertical", kagpSegmentedMiddleVertical}});

using TOpts = TkaGPButtonOptions;
// L## #Name turns Name into a wide literal and pairs the getter Name with Set##Name, so each
// listed name needs both members.
#define KA_OPT(Name) c.Property(L## #Name, &TOpts::Name, &TOpts::Set##Name)
KA_REGISTER_CLASS(TkaGPButtonOptions, [](auto& c) {
  KA_OPT(NormalColor);
  KA_OPT(HotColor);
  KA_OPT(PressedColor);
  KA_OPT(FocusedColor);
  KA_OPT(DisabledColor);
  KA_OPT(NormalColor2);
  KA_OPT(HotColor2);
  KA_OPT(PressedColor2);
  KA_OPT(FocusedColor2);
  KA_OPT(DisabledColor2);
  KA_OPT(NormalColorAlpha);
  KA_OPT(HotColorAlpha);
  KA_OPT(PressedColorAlpha);
  KA_OPT(FocusedColorAlpha);
  KA_OPT(DisabledColorAlpha);
  KA_OPT(NormalColor2Alpha);
  KA_OPT(HotColor2Alpha);
  KA_OPT(PressedColor2Alpha);
  KA_OPT(FocusedColor2Alpha);
  KA_OPT(DisabledColor2Alpha);
  KA_OPT(FrameNormalColor);
  KA_OPT(FrameHotColor);
  KA_OPT(FramePressedColor);
  KA_OPT(FrameFocusedColor);
  KA_OPT(FrameDisabledColor);
  KA_OPT(FrameWidth);
  KA_OPT(FrameNormalColorAlpha);
  KA_OPT(FrameHotColorAlpha);
  KA_OPT(FramePressedColorAlpha);
  KA_OPT(FrameFocusedColorAlpha);
  KA_OPT(FrameDisabledColorAlpha);
  KA_OPT(FontNormalColor);
  KA_OPT(FontHotColor);
  KA_OPT(FontPressedColor);
  KA_OPT(FontFocusedColor);
  KA_OPT(FontDisabledColor);
  KA_OPT(ShapeFillStyle);
  KA_OPT(ShapeFillGradientAngle);
  KA_OPT(ShapeFillGradientPressedAngle);
  KA_OPT(ShapeFillGradientColorOffset);
  KA_OPT(ShapeCornerRadius);
  KA_OPT(ShapeStyle);
  KA_OPT(ShapeStyleLineSize);
  KA_OPT(ArrowSize);
  KA_OPT(ArrowAreaSize);
  KA_OPT(ArrowType);
  KA_OPT(ArrowThickness);
  KA_OPT(ArrowThicknessScaled);
  KA_OPT(ArrowNormalColor);
  KA_OPT(ArrowHotColor);
  KA_OPT(ArrowPressedColor);
  KA_OPT(ArrowFocusedColor);
  KA_OPT(ArrowDisabledColor);
  KA_OPT(ArrowNormalColorAlpha);
  KA_OPT(ArrowHotColorAlpha);
  KA_OPT(ArrowPressedColorAlpha);
  KA_OPT(ArrowFocusedColorAlpha);
  KA_OPT(ArrowDisabledColorAlpha);
  KA_OPT(StyleColors);
  KA_OPT(PressedHotColors);
  // OnChange is registered with no setter.
  c.Property(L"OnChange", &TOpts::OnChange);
});
#undef KA_OPT

// Font is registered with its getter only; SetFont copies into the owned font rather than
// replacing it.
KA_REGISTER_CLASS(TkaGPButtonBadge, [](auto& c) {
  c.Property(L"Color", &TkaGPButtonBadge::Color, &TkaGPButtonBadge::SetColor);
  c.Property(L"ColorAlpha", &TkaGPButtonBadge::ColorAlpha, &TkaGPButtonBadge::SetColorAlpha);
  c.Property(L"Font", &TkaGPButtonBadge::Font);
  c.Property(L"Text", &TkaGPButtonBadge::Text, &TkaGPButtonBadge::SetText);
  c.Property(L"Visible", &TkaGPButtonBadge::Visible, &TkaGPButtonBadge::SetVisible);
});
