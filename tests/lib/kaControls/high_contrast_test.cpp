// The user's high-contrast mode on the push button and the check box: every kind and state
// paints opaque in the system's colours only (its own colours, pictures and the backdrop
// gone), the caption takes the state's text colour, a focused control shows a 2-pixel mark,
// and with the setting off the control's own look is back. The panel and the label drop their
// wallpapers and glow the same way.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "lib/kaControls/kaButton.h"
#include "lib/kaControls/kaCheckBox.h"
#include "lib/kaControls/kaLabel.h"
#include "lib/kaControls/kaPanel.h"
#include "lib/kaDrawUtils/CompositionTesting.h"
#include "lib/kaImageCollection/kaImageCollection.h"
#include "tests/support/HighContrastChecks.h"
#include "tests/support/TestControls.h"

namespace {

constexpr TColor kUnpainted = clFuchsia;

template <class TBase>
class TShot : public TBase {
 public:
  using TBase::TBase;
  // The control painted in S over a backdrop no high-contrast picture may show (a see-through
  // control is painted over the one it would show through).
  std::unique_ptr<TBitmap> Shot(TkasCtrlState S, TColor Backdrop = kUnpainted) {
    auto b = std::make_unique<TBitmap>(this->Width(), this->Height());
    b->Canvas()->Brush()->SetColor(Backdrop);
    b->Canvas()->FillRect(TRect(0, 0, b->Width(), b->Height()));
    this->DrawControl(b->Canvas(), S);
    return b;
  }
};
class THcButton : public TShot<TkaButton> {
  KA_CLASS(THcButton, TkaButton)
 public:
  using TShot::TShot;
};
class THcCheckBox : public TShot<TkaCheckBox> {
  KA_CLASS(THcCheckBox, TkaCheckBox)
 public:
  using TShot::TShot;
};
class THcPanel : public TShot<TkaPanel> {
  KA_CLASS(THcPanel, TkaPanel)
 public:
  using TShot::TShot;
};
class THcLabel : public TShot<TkaLabel> {
  KA_CLASS(THcLabel, TkaLabel)
 public:
  using TShot::TShot;
};

// Pixels whose channels spread wider than a grey's: an own colour, a picture, a tint or a
// glow. The system's face and text colours are greys here, and so is text blended between them.
bool IsGrey(TColor C) {
  const TColor rgb = ColorToRGB(C);
  const int r = GetRValue(rgb), g = GetGValue(rgb), b = GetBValue(rgb);
  return std::max({r, g, b}) - std::min({r, g, b}) <= 24;
}

int TintedPixels(TBitmap* B) {
  int tinted = 0;
  for (int y = 0; y < B->Height(); ++y)
    for (int x = 0; x < B->Width(); ++x) tinted += !IsGrey(PixelAt(B, x, y));
  return tinted;
}

::testing::AssertionResult FaceAndTextAreGreys() {
  for (TColor c : {clBtnFace, clBtnText, clGrayText})
    if (!IsGrey(c))
      return ::testing::AssertionFailure() << "system colour " << std::hex << static_cast<unsigned>(ColorToRGB(c))
                                           << " is no grey";
  return ::testing::AssertionSuccess();
}

struct TScene {
  TCustomForm* Form = TCustomForm::CreateNew(nullptr);
  TScene() {
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(100, 100, 400, 200);
    Form->Show();
    PumpPending();
  }
  ~TScene() {
    Form->Free();
    PumpPending();
  }
  template <class T>
  T* Add(const TRect& Bounds, const String& Caption = String()) {
    T* c = new T(Form);
    c->SetBounds(Bounds.Left, Bounds.Top, Bounds.Width(), Bounds.Height());
    c->SetParent(Form);
    c->SetCaption(Caption);
    c->Font()->SetHeight(-22);
    c->Font()->SetStyle(TFontStyles{fsBold});
    return c;
  }
};

const TkasCtrlState kStates[] = {kasNormal, kasHot, kasPressed, kasFocused, kasDisabled};

TEST(HighContrast, EveryButtonKindPaintsAnOpaqueSystemFaceInEveryState) {
  TScene scene;
  auto* b = scene.Add<THcButton>(TRect(10, 10, 110, 50));
  // Own colours that must not show.
  TkaButtonColorOptions* o = b->ColorOptions();
  o->SetNormalColor(clRed), o->SetHotColor(clRed), o->SetPressedColor(clRed), o->SetDisabledColor(clRed);
  o->SetFrameNormalColor(clLime);
  b->GlowEffect()->SetEnabled(true);
  TkaCompositionTesting doubles;
  doubles.SetHighContrast(true);
  for (TkaButtonStyleKind kind : {kabsPushButton, kabsToolButton, kabsColorButton, kabsTransparent, kabsLink,
                                  kabsTab, kabsSegmentedMiddle, kabsCustomImage, kabsUpSpinButton, kabsDropDownCombo}) {
    b->SetStyleKind(kind);
    for (TkasCtrlState s : kStates) {
      SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(kind) << ", state " << static_cast<int>(s));
      auto shot = b->Shot(s);
      EXPECT_TRUE(OnlySystemColours(shot.get()));
      EXPECT_EQ(PixelAt(shot.get(), 0, 20), ColorToRGB(HighContrastColor(kahcFrame, s))) << "the frame";
      EXPECT_EQ(PixelAt(shot.get(), 20, 8), ColorToRGB(HighContrastColor(kahcFace, s))) << "the face";
    }
  }
}

TEST(HighContrast, ButtonCaptionTakesTheStatesTextColourOverItsOwn) {
  TScene scene;
  auto* b = scene.Add<THcButton>(TRect(10, 10, 130, 50), L"WWW");
  b->Font()->SetColor(clRed);
  b->SetDisabledFontColor(clRed);
  b->SetStyleKind(kabsColorButton);
  b->ColorOptions()->SetFontNormalColor(clRed);
  TkaCompositionTesting doubles;
  doubles.SetHighContrast(true);
  for (TkasCtrlState s : {kasNormal, kasHot, kasDisabled}) {
    SCOPED_TRACE(testing::Message() << "state " << static_cast<int>(s));
    auto shot = b->Shot(s);
    EXPECT_TRUE(ShowsColour(shot.get(), HighContrastColor(kahcText, s)));
    EXPECT_FALSE(ShowsColour(shot.get(), clRed));
  }
  EXPECT_TRUE(ShowsColour(b->Shot(kasDisabled).get(), clGrayText));
}

TEST(HighContrast, FocusedButtonAndCheckBoxShowATwoPixelMark) {
  TScene scene;
  auto* b = scene.Add<THcButton>(TRect(10, 10, 110, 50));
  auto* c = scene.Add<THcCheckBox>(TRect(10, 60, 160, 90), L"Box");
  b->SetShowFocusRect(false);  // the mark does not depend on it
  TkaCompositionTesting doubles;
  doubles.SetHighContrast(true);
  b->SetFocus();
  PumpPending();
  ASSERT_TRUE(b->Focused());
  const TColor buttonMark = ColorToRGB(HighContrastColor(kahcFocus, kasFocused));
  auto focused = b->Shot(kasFocused);
  for (int x : {2, 3}) EXPECT_EQ(PixelAt(focused.get(), x, 20), buttonMark);
  EXPECT_EQ(PixelAt(focused.get(), 4, 20), ColorToRGB(HighContrastColor(kahcFace, kasFocused)));
  // The hover look is the same highlight; only the focus carries the mark.
  c->SetFocus();
  PumpPending();
  EXPECT_NE(PixelAt(b->Shot(kasHot).get(), 2, 20), buttonMark);
  auto box = c->Shot(kasNormal);
  for (TPoint p : {TPoint(0, 15), TPoint(1, 15), TPoint(148, 15), TPoint(149, 15), TPoint(80, 0)})
    EXPECT_EQ(PixelAt(box.get(), p.X, p.Y), ColorToRGB(clHighlight));
  b->SetFocus();
  PumpPending();
  EXPECT_EQ(PixelAt(c->Shot(kasNormal).get(), 149, 15), ColorToRGB(clBtnFace));
}

TEST(HighContrast, CheckBoxShowsItsStateByShapeInSystemColours) {
  TScene scene;
  auto* c = scene.Add<THcCheckBox>(TRect(10, 10, 160, 40));
  c->SetAllowGrayed(true);
  c->Font()->SetColor(clRed);
  TkaCompositionTesting doubles;
  doubles.SetHighContrast(true);
  const TRect box(0, 0, 20, 30);
  struct TCase {
    TCheckBoxState Check;
    TkasCtrlState S;
    TColor Ink;  // the box's frame and mark
  } cases[] = {{cbUnchecked, kasNormal, clWindowText}, {cbChecked, kasNormal, clWindowText},
               {cbGrayed, kasHot, clWindowText}, {cbChecked, kasDisabled, clGrayText}};
  for (const TCase& k : cases) {
    SCOPED_TRACE(testing::Message() << "check " << k.Check << ", state " << static_cast<int>(k.S));
    c->SetState(k.Check);
    auto shot = c->Shot(k.S);
    EXPECT_TRUE(OnlySystemColours(shot.get()));
    EXPECT_EQ(PixelAt(shot.get(), 100, 2), ColorToRGB(clBtnFace)) << "opaque beside the box";
    const std::set<TColor> inBox = ColoursIn(shot.get(), box);
    EXPECT_EQ(inBox.count(ColorToRGB(clWindow)), 1u);
    // Unchecked shows the ink only in the frame; checked and grayed add their mark inside.
    const TRect inside = ColorBox(shot.get(), clWindow);
    TRect core = inside;
    core.Inflate(-2, -2);
    EXPECT_EQ(ColoursIn(shot.get(), core).count(ColorToRGB(k.Ink)), k.Check == cbUnchecked ? 0u : 1u);
  }
}

TEST(HighContrast, OutOfHighContrastTheOwnLookStays) {
  TScene scene;
  auto* b = scene.Add<THcButton>(TRect(10, 10, 110, 50));
  b->SetStyleKind(kabsColorButton);
  b->ColorOptions()->SetNormalColor(clRed);
  auto* c = scene.Add<THcCheckBox>(TRect(10, 60, 160, 90), L"Box");
  c->SetFocus();
  PumpPending();
  TkaCompositionTesting doubles;
  doubles.SetHighContrast(false);
  EXPECT_EQ(PixelAt(b->Shot(kasNormal).get(), 20, 8), ColorToRGB(clRed));
  // No frame round the focused box: the backdrop shows at its edge.
  EXPECT_EQ(PixelAt(c->Shot(kasNormal).get(), 149, 15), ColorToRGB(kUnpainted));
}

TEST(HighContrast, PanelShowsNoWallpaperOrGlowAndFacesInTheSystemsColours) {
  ASSERT_TRUE(FaceAndTextAreGreys());
  struct TCase {
    const char* Name;
    TkaImageDrawStyle Style;  // stretched, the wallpaper is the whole face; placed, it lies on it
  } cases[] = {{"stretched wallpaper", idsStretch}, {"placed wallpaper", idsTopLeft}};
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.Name);
    TScene scene;
    auto* images = new TkaImageCollection(scene.Form);
    TkaImageCollectionItem* item = images->Images()->Add();
    item->Bitmap()->SetPixelFormat(pf24bit);
    item->Bitmap()->SetSize(8, 8);
    item->Bitmap()->Canvas()->Brush()->SetColor(clAqua);
    item->Bitmap()->Canvas()->FillRect(TRect(0, 0, 8, 8));
    item->SetDrawStyle(k.Style);
    auto* p = scene.Add<THcPanel>(TRect(10, 10, 170, 70), L"Glow");
    p->SetColor(clRed);
    p->SetBorderStyle(kapbsRaised);
    p->SetLightBorderColor(clYellow);
    p->SetShadowBorderColor(clBlue);
    p->SetShowCaption(true);
    p->Font()->SetColor(clRed);
    p->CaptionGlowEffect()->SetColor(clLime);
    p->CaptionGlowEffect()->SetEnabled(true);
    p->SetWallpapers(images);
    p->SetWallpaperIndex(0);
    TkaCompositionTesting doubles;
    EXPECT_TRUE(ShowsColour(p->Shot(kasNormal).get(), clAqua)) << "the wallpaper shows out of high contrast";
    doubles.SetHighContrast(true);
    auto shot = p->Shot(kasNormal);
    EXPECT_EQ(TintedPixels(shot.get()), 0) << "no wallpaper, own colour or glow";
    EXPECT_EQ(PixelAt(shot.get(), 4, 4), ColorToRGB(clBtnFace)) << "an opaque face";
    EXPECT_EQ(PixelAt(shot.get(), 0, 30), ColorToRGB(clBtnText)) << "the border in the text colour";
    EXPECT_EQ(PixelAt(shot.get(), 159, 30), ColorToRGB(clBtnText));
    EXPECT_TRUE(ShowsColour(shot.get(), clBtnText, TRect(20, 10, 140, 50))) << "the caption in the text colour";
  }
}

TEST(HighContrast, GlowingLabelDrawsPlainTextInTheSystemsTextColour) {
  ASSERT_TRUE(FaceAndTextAreGreys());
  TScene scene;
  auto* l = scene.Add<THcLabel>(TRect(10, 10, 100, 40), L"Glow");
  l->Font()->SetColor(clRed);
  l->GlowEffect()->SetColor(clLime);
  l->GlowEffect()->SetEnabled(true);
  TkaCompositionTesting doubles;
  EXPECT_GT(TintedPixels(l->Shot(kasNormal, clBtnFace).get()), 0) << "glow and own colour out of high contrast";
  doubles.SetHighContrast(true);
  for (TkasCtrlState s : {kasNormal, kasDisabled}) {
    SCOPED_TRACE(testing::Message() << "state " << static_cast<int>(s));
    auto shot = l->Shot(s, clBtnFace);
    EXPECT_EQ(TintedPixels(shot.get()), 0) << "no glow round the text, no own colour";
    EXPECT_TRUE(ShowsColour(shot.get(), HighContrastColor(kahcText, s)));
  }
}

}  // namespace
