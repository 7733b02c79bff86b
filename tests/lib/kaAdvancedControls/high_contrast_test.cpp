// The user's high-contrast mode on the list box and the combo box: rows in the window's
// colours, the selected one highlighted, group headers in the face colours, disabled rows in
// grey text, no own colours or pictures, a 2-pixel focus mark; with the setting off the
// list's own colours are back.
#include <gtest/gtest.h>

#include "lib/kaDrawUtils/CompositionTesting.h"
#include "tests/lib/kaAdvancedControls/ComboBoxTesting.h"
#include "tests/support/HighContrastChecks.h"

namespace {

// Rows: 0 a group header, 1 plain (with a row colour of its own), 2 selected, 3 disabled;
// all in colours that must not show in high contrast.
TProbeListBox* ColouredList(TListScene& S, const String& Caption) {
  TProbeListBox* l = S.Add(4, 300, 230);
  l->SetItemHeight(36);
  l->SetColor(clYellow);
  l->Font()->SetColor(clRed);
  l->Font()->SetHeight(-22);
  l->Font()->SetStyle(TFontStyles{fsBold});
  l->HeaderFont()->Assign(l->Font());
  l->SetSelectionStyle(kaastColor);
  l->SetSelectionColor(clRed);
  l->SetSelectionTextColor(clLime);
  l->SetShowCheckBoxes(true);
  for (int i = 0; i < 4; ++i) l->Items()->Items(i)->SetCaption(Caption);
  l->Items()->Items(0)->SetHeader(true);
  l->Items()->Items(1)->SetCustomColor(clLime);
  l->Items()->Items(1)->SetChecked(true);
  l->Items()->Items(3)->SetEnabled(false);
  l->SetItemIndex(2);
  return l;
}

// A point of a row away from its check box and text.
TPoint RowPoint(TProbeListBox* L, int Index) {
  const TRect r = L->Row(Index);
  return TPoint(r.Right - 6, r.Top + 3);
}

TEST(HighContrast, ListRowsTakeTheWindowsColoursByTheirState) {
  TListScene s;
  TProbeListBox* l = ColouredList(s, String());
  TkaCompositionTesting doubles;
  doubles.SetHighContrast(true);
  auto shot = l->Shot();
  EXPECT_TRUE(OnlySystemColours(shot.get()));
  struct TCase {
    int Row;
    TColor Fill;
  } cases[] = {{0, clBtnFace}, {1, clWindow}, {2, clHighlight}, {3, clWindow}};
  for (const TCase& c : cases) {
    const TPoint p = RowPoint(l, c.Row);
    EXPECT_EQ(PixelAt(shot.get(), p.X, p.Y), ColorToRGB(c.Fill)) << "row " << c.Row;
  }
  EXPECT_EQ(PixelAt(shot.get(), 0, 80), ColorToRGB(clWindowText)) << "the border";
  // The row's check box in its text colour.
  const TRect row1 = l->Row(1);
  const TRect checkColumn(row1.Left + 3, row1.Top + 3, row1.Left + 30, row1.Bottom - 3);
  EXPECT_TRUE(ShowsColour(shot.get(), clWindowText, checkColumn));
}

TEST(HighContrast, ListTextTakesTheRowsTextColour) {
  TListScene s;
  TProbeListBox* l = ColouredList(s, L"WWW");
  TkaCompositionTesting doubles;
  doubles.SetHighContrast(true);
  auto shot = l->Shot();
  struct TCase {
    int Row;
    TColor Ink;
  } cases[] = {{0, clBtnText}, {1, clWindowText}, {2, clHighlightText}, {3, clGrayText}};
  for (const TCase& c : cases) {
    TRect text = l->Row(c.Row);
    text.Inflate(0, -3);
    SCOPED_TRACE(testing::Message() << "row " << c.Row);
    EXPECT_TRUE(ShowsColour(shot.get(), c.Ink, text));
    EXPECT_FALSE(ShowsColour(shot.get(), clRed, text));
    EXPECT_FALSE(ShowsColour(shot.get(), clLime, text));
  }
}

TEST(HighContrast, FocusedListMarksTheSelectedRow) {
  TListScene s;
  TProbeListBox* l = ColouredList(s, String());
  TkaCompositionTesting doubles;
  doubles.SetHighContrast(true);
  const TRect row = l->Row(2);
  const int y = row.Top + row.Height() / 2;
  EXPECT_EQ(PixelAt(l->Shot().get(), row.Left, y), ColorToRGB(clHighlight)) << "no mark without the focus";
  l->SetFocus();
  PumpPending();
  ASSERT_TRUE(l->Focused());
  auto shot = l->Shot();
  for (int x : {row.Left, row.Left + 1}) EXPECT_EQ(PixelAt(shot.get(), x, y), ColorToRGB(clHighlightText));
  EXPECT_EQ(PixelAt(shot.get(), row.Left + 2, y), ColorToRGB(clHighlight));
}

TEST(HighContrast, ComboFacesTakeTheSystemsColours) {
  TComboScene s;
  TProbeCombo* c = s.Add(3);
  c->SetItemIndex(1);
  for (int i = 0; i < 3; ++i) c->Items()->Items(i)->SetCaption(String());
  c->ColorOptions()->SetNormalColor(clRed);
  c->ColorOptions()->SetHotColor(clRed);
  c->SetSelectionColor(clLime);
  TkaCompositionTesting doubles;
  doubles.SetHighContrast(true);
  const int y = c->Height() / 2;
  struct TCase {
    TkaAdvancedComboStyle Style;
    TkasCtrlState S;
    TColor Field;  // left of the row
    TColor Edge;   // the outer frame
  } cases[] = {{kacbCombo, kasNormal, clWindow, clWindowText},
               {kacbTransparentBottomLine, kasHot, clWindow, clWindowText},
               {kacbCombo, kasDisabled, clWindow, clGrayText},
               {kacbColorCombo, kasNormal, clBtnFace, clBtnText},
               {kacbPushButton, kasHot, clHighlight, clHighlightText},
               {kacbCustomImage, kasDisabled, clBtnFace, clGrayText}};
  for (const TCase& k : cases) {
    SCOPED_TRACE(testing::Message() << "style " << k.Style << ", state " << static_cast<int>(k.S));
    c->SetStyle(k.Style);
    auto shot = c->ShotIn(k.S);
    EXPECT_TRUE(OnlySystemColours(shot.get()));
    EXPECT_EQ(PixelAt(shot.get(), 0, y), ColorToRGB(k.Edge));
    EXPECT_EQ(PixelAt(shot.get(), 1, y), ColorToRGB(k.Field));
  }
}

TEST(HighContrast, FocusedComboHighlightsItsRowAndShowsAMark) {
  TComboScene s;
  TProbeCombo* c = s.Add(3);
  c->SetItemIndex(1);
  c->SetSelectionStyle(kaastGlow);  // no glow in high contrast: the row is highlighted all the same
  TkaCompositionTesting doubles;
  doubles.SetHighContrast(true);
  const int y = c->Height() / 2;
  c->SetFocus();
  PumpPending();
  ASSERT_TRUE(c->Focused());
  auto shot = c->ShotIn(kasNormal);
  for (int x : {1, 2}) EXPECT_EQ(PixelAt(shot.get(), x, y), ColorToRGB(clHighlight)) << "the mark";
  EXPECT_TRUE(ShowsColour(shot.get(), clHighlight, TRect(4, 4, 30, c->Height() - 4))) << "the selected row";
  EXPECT_TRUE(ShowsColour(shot.get(), clHighlightText, TRect(4, 4, 80, c->Height() - 4))) << "its text";
}

TEST(HighContrast, OutOfHighContrastListAndComboKeepTheirOwnColours) {
  TListScene s;
  TProbeListBox* l = ColouredList(s, String());
  TkaCompositionTesting doubles;
  doubles.SetHighContrast(false);
  const TPoint p = RowPoint(l, 3);
  EXPECT_EQ(PixelAt(l->Shot().get(), p.X, p.Y), ColorToRGB(clYellow));
  TComboScene cs;
  TProbeCombo* c = cs.Add(3);
  c->SetStyle(kacbColorCombo);
  c->ColorOptions()->SetNormalColor(clRed);
  EXPECT_EQ(PixelAt(c->ShotIn(kasNormal).get(), 5, 3), ColorToRGB(clRed));
}

}  // namespace
