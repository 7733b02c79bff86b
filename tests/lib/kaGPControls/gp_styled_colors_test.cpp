// The vector controls under both custom styles: option colours with StyleColors go through
// the style (and stay the system's without it), a glyph button paints them, and a panel
// with the form background paints the style's window; in high contrast the buttons, panels
// and labels take the system's colours, without tints, light or glow, and a focused button
// shows a 2-pixel mark.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "lib/kaDrawUtils/CompositionTesting.h"
#include "lib/kaGPControls/GPGlyphButton.h"
#include "lib/kaGPControls/GPGlyphContainerButton.h"
#include "lib/kaGPControls/GPLabel.h"
#include "lib/kaGPControls/GPPanel.h"
#include "tests/support/PixelChecks.h"
#include "tests/support/StyleScope.h"
#include "tests/support/TestControls.h"

namespace {

template <class TBase>
class TPainted : public TBase {
 public:
  using TBase::TBase;
  std::unique_ptr<TBitmap> Face(TkasCtrlState S) {
    auto b = std::make_unique<TBitmap>(this->Width(), this->Height());
    b->SetPixelFormat(pf32bit);
    this->DrawControl(b->Canvas(), S);
    return b;
  }
};
class TPaintedGlyphButton : public TPainted<TkaGPGlyphButton> {
  KA_CLASS(TPaintedGlyphButton, TkaGPGlyphButton)
 public:
  using TPainted::TPainted;
  // The pointer over the button at (X, Y), as the fluent light sees it.
  void PointAt(int X, int Y) {
    FMouseIn = true;
    FMouseX = X;
    FMouseY = Y;
  }
};
class TPaintedContainerButton : public TPainted<TkaGPGlyphContainerButton> {
  KA_CLASS(TPaintedContainerButton, TkaGPGlyphContainerButton)
 public:
  using TPainted::TPainted;
};
class TPaintedLabel : public TPainted<TkaGPLabel> {
  KA_CLASS(TPaintedLabel, TkaGPLabel)
 public:
  using TPainted::TPainted;
};

struct TScene {
  TCustomForm* Form = TCustomForm::CreateNew(nullptr);
  TScene() {
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(120, 120, 300, 160);
    Form->Show();
  }
  ~TScene() {
    Form->Free();
    PumpPending();
  }
};

class StyledVectorControls : public TKarvoStyleTest {};
KA_INSTANTIATE_KARVO_STYLES(StyledVectorControls);

TEST_P(StyledVectorControls, ButtonOptionColoursFollowTheStyleOnlyWithStyleColors) {
  TScene scene;
  auto* button = new TPaintedGlyphButton(scene.Form);
  button->SetBounds(10, 10, 80, 40);
  button->SetParent(scene.Form);
  TkaGPButtonOptions* o = button->Options();
  // A system colour both styles show differently from the system (the light style keeps the
  // system's button face).
  o->SetNormalColor(clActiveCaption);
  o->SetNormalColorAlpha(255);
  o->SetFrameNormalColorAlpha(0);
  o->SetFontNormalColor(clBtnText);
  o->SetState(kasNormal);
  const TColor face = TStyleScope::Sys(clActiveCaption);
  ASSERT_FALSE(NearColor(face, clActiveCaption, 8));
  EXPECT_EQ(o->GetColor(), face);
  EXPECT_EQ(o->GetFontColor(), TStyleScope::Sys(clBtnText));
  auto styled = button->Face(kasNormal);
  EXPECT_TRUE(NearColor(PixelAt(styled.get(), 6, 20), face, 2));

  o->SetStyleColors(false);
  o->SetState(kasNormal);
  EXPECT_EQ(o->GetColor(), clActiveCaption);
  auto plain = button->Face(kasNormal);
  EXPECT_TRUE(NearColor(PixelAt(plain.get(), 6, 20), clActiveCaption, 2));
}

TEST_P(StyledVectorControls, PanelWithTheFormBackgroundPaintsTheStylesWindow) {
  TScene scene;
  auto* panel = new TkaGPPanel(scene.Form);
  panel->SetBounds(0, 0, 120, 80);
  panel->SetParent(scene.Form);
  panel->SetBackgroundStyle(gppbsFormBackground);
  TBitmap shot(120, 80);
  panel->PaintTo(shot.Canvas()->Handle(), 0, 0);
  EXPECT_TRUE(NearColor(PixelAt(&shot, 60, 40), TStyleScope::Style().Window, 2));
}

// ---- High contrast ---------------------------------------------------------------------------

// The user's high-contrast mode: the controls' own colours, tints and pictures give way to the
// system's colours, opaque, in every state; out of it they are back as they were.
std::set<TColor> ColoursOf(TBitmap* B) {
  std::set<TColor> colours;
  for (int y = 0; y < B->Height(); ++y)
    for (int x = 0; x < B->Width(); ++x) colours.insert(PixelAt(B, x, y));
  return colours;
}

TEST(HighContrast, GlyphButtonsShowTheSystemsFaceAndTextColoursInEveryState) {
  TScene scene;
  auto* button = new TPaintedGlyphButton(scene.Form);
  button->SetBounds(10, 10, 80, 40);
  button->SetParent(scene.Form);
  TkaGPButtonOptions* o = button->Options();
  o->SetNormalColor(clRed), o->SetHotColor(clRed), o->SetPressedColor(clRed), o->SetDisabledColor(clRed);
  o->SetNormalColorAlpha(90), o->SetHotColorAlpha(90), o->SetPressedColorAlpha(90), o->SetDisabledColorAlpha(90);
  button->GlyphOptions()->SetKind(kagpbgkClose);
  for (TkasCtrlState s : {kasNormal, kasHot, kasPressed, kasDisabled}) {
    SCOPED_TRACE(testing::Message() << "state " << static_cast<int>(s));
    TkaCompositionTesting doubles;
    doubles.SetHighContrast(true);
    auto face = button->Face(s);
    const TColor faceColour = ColorToRGB(HighContrastColor(kahcFace, s));
    EXPECT_EQ(PixelAt(face.get(), 6, 20), faceColour) << "an opaque system face, no tint";
    const std::set<TColor> colours = ColoursOf(face.get());
    EXPECT_EQ(colours.count(ColorToRGB(clRed)), 0u);
    // The glyph's strokes reach the text colour at their middle (edges blend into the face).
    EXPECT_EQ(colours.count(ColorToRGB(HighContrastColor(kahcText, s))), 1u) << "the glyph in the text colour";
    doubles.SetHighContrast(false);
    auto tinted = button->Face(s);
    EXPECT_NE(PixelAt(tinted.get(), 6, 20), faceColour) << "out of high contrast, the tint is back";
  }
}

TEST(HighContrast, PanelsDropTheirTintsAndFrameInTheSystemsColours) {
  TScene scene;
  auto* panel = new TkaGPPanel(scene.Form);
  panel->SetBounds(0, 0, 120, 80);
  panel->SetParent(scene.Form);
  panel->SetFillColor(clRed);
  panel->SetFillColorAlpha(100);
  panel->SetFrameWidth(3);
  panel->SetFrameColor(clBlue);
  panel->SetFrameColorAlpha(120);
  TkaCompositionTesting doubles;
  doubles.SetHighContrast(true);
  TBitmap shot(120, 80);
  panel->PaintTo(shot.Canvas()->Handle(), 0, 0);
  EXPECT_EQ(PixelAt(&shot, 60, 40), ColorToRGB(clBtnFace));
  EXPECT_EQ(PixelAt(&shot, 1, 40), ColorToRGB(clBtnText));
  doubles.SetHighContrast(false);
  panel->PaintTo(shot.Canvas()->Handle(), 0, 0);
  EXPECT_NE(PixelAt(&shot, 60, 40), ColorToRGB(clBtnFace));
}

// The focused face is as highlighted as the hot one: only the mark, one pixel of face inside
// the frame, tells them apart, on the glyph buttons and on the side menu's buttons alike.
TEST(HighContrast, FocusedGlyphButtonsShowATwoPixelMarkHotOrNot) {
  struct TCase {
    const char* Name;
    bool Container;
    TkaGPButtonShapeStyle Shape;
    int FrameWidth;
  } cases[] = {{"glyph button", false, kagpRect, 2},
               {"side menu button", true, kagpLeftLineMargins, 5},
               {"round glyph button", false, kagpEllipse, 2}};
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.Name);
    TScene scene;
    TkaGPCustomGlyphButton* b = nullptr;
    if (k.Container)
      b = new TPaintedContainerButton(scene.Form);
    else
      b = new TPaintedGlyphButton(scene.Form);
    b->SetBounds(10, 10, 120, 40);
    b->SetParent(scene.Form);
    b->Options()->SetShapeStyle(k.Shape);
    b->Options()->SetFrameWidth(k.FrameWidth);
    auto* other = new TPaintedGlyphButton(scene.Form);
    other->SetBounds(10, 60, 40, 40);
    other->SetParent(scene.Form);
    auto face = [b](TkasCtrlState S) {
      if (auto* c = dynamic_cast<TPaintedContainerButton*>(b)) return c->Face(S);
      return static_cast<TPaintedGlyphButton*>(b)->Face(S);
    };
    TkaCompositionTesting doubles;
    doubles.SetHighContrast(true);
    b->SetFocus();
    PumpPending();
    ASSERT_TRUE(b->Focused());
    const int in = k.FrameWidth + 1;
    for (TkasCtrlState s : {kasFocused, kasHot, kasPressed}) {
      SCOPED_TRACE(testing::Message() << "state " << static_cast<int>(s));
      auto shot = face(s);
      const TColor mark = ColorToRGB(HighContrastColor(kahcFocus, s));
      const TColor plain = ColorToRGB(HighContrastColor(kahcFace, s));
      EXPECT_EQ(PixelAt(shot.get(), in - 1, 20), plain);
      EXPECT_EQ(PixelAt(shot.get(), in, 20), mark);
      EXPECT_EQ(PixelAt(shot.get(), in + 1, 20), mark);
      EXPECT_EQ(PixelAt(shot.get(), in + 2, 20), plain);
      // All round: the other sides have the mark in the pixels from the inset inwards (a round
      // outline may land a pixel further in).
      auto markFrom = [&](int X, int Y, int DX, int DY) {
        for (int i = 0; i < 3; ++i)
          if (PixelAt(shot.get(), X + i * DX, Y + i * DY) == mark) return true;
        return false;
      };
      EXPECT_TRUE(markFrom(60, in, 0, 1)) << "top";
      EXPECT_TRUE(markFrom(119 - in, 20, -1, 0)) << "right";
      EXPECT_TRUE(markFrom(60, 39 - in, 0, -1)) << "bottom";
      if (k.Shape == kagpEllipse) {
        EXPECT_NE(PixelAt(shot.get(), in, in), mark) << "the mark follows the outline";
      }
    }
    other->SetFocus();
    PumpPending();
    for (TkasCtrlState s : {kasNormal, kasHot}) {
      SCOPED_TRACE(testing::Message() << "unfocused, state " << static_cast<int>(s));
      auto shot = face(s);
      EXPECT_EQ(PixelAt(shot.get(), in, 20), ColorToRGB(HighContrastColor(kahcFace, s))) << "no mark";
      EXPECT_EQ(PixelAt(shot.get(), 60, in), ColorToRGB(HighContrastColor(kahcFace, s)));
    }
  }
}

// Hot with the focus or without it looks the same out of high contrast, so such a focus change
// is not painted; in high contrast the mark comes and goes with it, and it is painted.
TEST(HighContrast, FocusChangeOfAHotGlyphButtonRepaintsIt) {
  TScene scene;
  auto* b = new TPaintedGlyphButton(scene.Form);
  b->SetBounds(10, 10, 80, 40);
  b->SetParent(scene.Form);
  auto* other = new TPaintedGlyphButton(scene.Form);
  other->SetBounds(100, 10, 40, 40);
  other->SetParent(scene.Form);
  // The frame drives the hot state, so the real pointer elsewhere does not end it.
  b->SetFrameDriven(true);
  b->SetFrameState(true, false);
  PumpPending();
  TkaCompositionTesting doubles;
  doubles.SetHighContrast(true);
  for (TWinControl* target : {static_cast<TWinControl*>(b), static_cast<TWinControl*>(other)}) {
    const unsigned paints = b->PaintStats().Paints;
    target->SetFocus();
    PumpPending();
    EXPECT_EQ(b->Focused(), target == b);
    EXPECT_GT(b->PaintStats().Paints, paints);
    EXPECT_TRUE(b->PaintedIn(kasHot));
  }
}

TEST(HighContrast, GlyphButtonsDrawNoFluentLight) {
  TScene scene;
  auto* b = new TPaintedGlyphButton(scene.Form);
  b->SetBounds(10, 10, 80, 40);
  b->SetParent(scene.Form);
  b->GlyphOptions()->SetKind(kagpbgkClose);
  b->PointAt(8, 20);
  TkaCompositionTesting doubles;
  for (bool highContrast : {false, true}) {
    SCOPED_TRACE(highContrast ? "high contrast" : "own colours");
    doubles.SetHighContrast(highContrast);
    b->SetFluentLightEffect(false);
    const TColor unlit = PixelAt(b->Face(kasHot).get(), 8, 20);
    b->SetFluentLightEffect(true);
    const TColor lit = PixelAt(b->Face(kasHot).get(), 8, 20);
    EXPECT_EQ(lit == unlit, highContrast);
    if (highContrast) {
      EXPECT_EQ(lit, ColorToRGB(HighContrastColor(kahcFace, kasHot)));
    }
  }
}

// Labels: the shape opaque in the system's face and text colours, and the text without glow.
TEST(HighContrast, LabelsDropTheirTintsAndGlow) {
  TScene scene;
  auto* l = new TPaintedLabel(scene.Form);
  l->SetParent(scene.Form);
  l->SetLeft(10);
  l->SetTop(10);
  l->Font()->SetHeight(-22);
  l->Font()->SetStyle(TFontStyles{fsBold});
  l->Font()->SetColor(clRed);
  l->SetCaption(L"Glow");
  l->SetFrameWidth(2);
  l->SetFrameRadius(0);
  l->SetFillColor(clRed);
  l->SetFillColorAlpha(90);
  l->SetFillColor2(clYellow);
  l->SetFrameColor(clBlue);
  l->SetFrameColorAlpha(120);
  l->GlowEffect()->SetColor(clLime);
  l->GlowEffect()->SetEnabled(true);
  // Greens brighter than red and blue: the glow, or the yellow end of the gradient.
  auto greenish = [](TBitmap* B) {
    int n = 0;
    for (int y = 0; y < B->Height(); ++y)
      for (int x = 0; x < B->Width(); ++x) {
        const TColor c = PixelAt(B, x, y);
        n += GetGValue(c) > GetRValue(c) + 24 && GetGValue(c) > GetBValue(c) + 24;
      }
    return n;
  };
  TkaCompositionTesting doubles;
  ASSERT_GT(greenish(l->Face(kasNormal).get()), 0) << "the glow shows out of high contrast";
  doubles.SetHighContrast(true);
  for (TkasCtrlState s : {kasNormal, kasDisabled}) {
    SCOPED_TRACE(testing::Message() << "state " << static_cast<int>(s));
    auto shot = l->Face(s);
    EXPECT_EQ(greenish(shot.get()), 0) << "no glow";
    EXPECT_EQ(ColoursOf(shot.get()).count(ColorToRGB(clRed)), 0u) << "no own colour";
    EXPECT_EQ(PixelAt(shot.get(), 0, l->Height() / 2), ColorToRGB(clBtnText)) << "the frame";
    EXPECT_EQ(PixelAt(shot.get(), 3, l->Height() / 2), ColorToRGB(clBtnFace)) << "an opaque fill, no gradient";
    EXPECT_EQ(PixelAt(shot.get(), l->Width() - 4, 3), ColorToRGB(clBtnFace));
    EXPECT_EQ(ColoursOf(shot.get()).count(ColorToRGB(HighContrastColor(kahcText, s))), 1u) << "the text";
  }
}

}  // namespace
