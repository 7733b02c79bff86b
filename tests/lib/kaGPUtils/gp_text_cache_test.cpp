// Captions blended from a kept rendering: the same pixels as GDI+ drawing the string itself,
// and GDI+ left to draw where GDI cannot stand in.
#include <gtest/gtest.h>

#include <cstdlib>

#include "framework/Graphics.h"
#include "lib/kaGPUtils/kaGPUtils.h"

using namespace Gdiplus;

namespace {

// Every column a different pixel, opaque or not, so a blend error shows somewhere.
void PaintColumns(TBitmap& B) {
  const uint32_t backgrounds[] = {0x00000000, 0xFF000000, 0xFF808080, 0x80402010, 0xFFFFFFFF, 0x40101010, 0xFF1E5AC8};
  for (int y = 0; y < B.Height(); ++y) {
    auto* row = static_cast<uint32_t*>(B.ScanLine(y));
    for (int x = 0; x < B.Width(); ++x) row[x] = backgrounds[(x / 3 + y / 5) % 7];
  }
}

// The largest difference of any channel of any pixel.
int LargestDifference(TBitmap& A, TBitmap& B) {
  ::GdiFlush();
  int largest = 0;
  for (int y = 0; y < A.Height(); ++y)
    for (int x = 0; x < A.Width(); ++x) {
      const uint32_t a = static_cast<uint32_t*>(A.ScanLine(y))[x], b = static_cast<uint32_t*>(B.ScanLine(y))[x];
      for (int shift = 0; shift < 32; shift += 8)
        largest = std::max(largest, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    }
  return largest;
}

bool AnyPixelChanged(TBitmap& A) {
  TBitmap plain(A.Width(), A.Height());
  PaintColumns(plain);
  return LargestDifference(A, plain) != 0;
}

// A caption as the buttons draw one: a font of the canvas, centred on both axes, no clipping.
struct TCaptionDraw {
  explicit TCaptionDraw(TBitmap& B, int FontHeight, const wchar_t* FaceName, bool Italic) : Format(0) {
    Log.lfHeight = FontHeight;
    Log.lfItalic = Italic;
    wcscpy_s(Log.lfFaceName, FaceName);
    Font = std::make_unique<Gdiplus::Font>(B.Canvas()->Handle(), &Log);
    Format.SetFormatFlags(StringFormatFlagsNoClip | StringFormatFlagsNoWrap);
    Format.SetAlignment(StringAlignmentCenter);
    Format.SetLineAlignment(StringAlignmentCenter);
  }
  LOGFONTW Log{};
  std::unique_ptr<Gdiplus::Font> Font;
  StringFormat Format;
};

Graphics* TextSurface(Graphics& G) {
  G.SetSmoothingMode(SmoothingModeHighQuality);
  G.SetPixelOffsetMode(PixelOffsetModeDefault);
  G.SetTextRenderingHint(TextRenderingHintAntiAlias);
  return &G;
}

}  // namespace

// Opaque and translucent colours, plain and italic (overhanging its box), a clip of the device
// context with a moved origin as captures draw, and a rectangular clip of the surface's own;
// drawn twice, so that the second comes from the kept rendering.
TEST(GPKeptStrings, AKeptCaptionIsTheStringGdiPlusDraws) {
  GPEnsureStarted();
  GPClearKeptStrings();
  struct TCase {
    const char* Name;
    TGPColor Color;
    bool Italic;
    int Variant;  // 0 plain, 1 clipped device context moved, 2 clip of the surface's own
  };
  const TCase cases[] = {
      {"opaque black", 0xFF000000, false, 0},  {"opaque white", 0xFFFFFFFF, false, 0},
      {"translucent", 0x80123456, false, 0},   {"italic overhang", 0xFF202020, true, 0},
      {"device clip, moved", 0xFF000000, false, 1}, {"clip of its own", 0xC0FF8000, false, 2},
  };
  const TRect layout(12, 9, 70, 33);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    for (int round = 0; round < 2; ++round) {
      TBitmap expected(90, 44), actual(90, 44);
      PaintColumns(expected);
      PaintColumns(actual);
      if (c.Variant == 1) {
        for (TBitmap* b : {&expected, &actual}) {
          ::IntersectClipRect(b->Canvas()->Handle(), 20, 10, 50, 30);
          ::SetViewportOrgEx(b->Canvas()->Handle(), -3, 2, nullptr);
        }
      }
      TCaptionDraw draw(actual, -16, L"Tahoma", c.Italic);
      {
        Graphics g(expected.Canvas()->Handle());
        if (c.Variant == 2) g.SetClip(TGPRectF(0, 0, 40, 30));
        SolidBrush brush{Color(c.Color)};
        TextSurface(g)->DrawString(L"Data fj", -1, draw.Font.get(), RectToGPRect(layout), &draw.Format, &brush);
        g.Flush(FlushIntentionSync);
      }
      {
        Graphics g(actual.Canvas()->Handle());
        if (c.Variant == 2) g.SetClip(TGPRectF(0, 0, 40, 30));
        EXPECT_TRUE(GPDrawKeptString(TextSurface(g), actual.Canvas()->Handle(), L"Data fj", draw.Log, draw.Format,
                                     c.Color, layout));
      }
      EXPECT_TRUE(AnyPixelChanged(actual));
      EXPECT_LE(LargestDifference(expected, actual), 1) << "round " << round;
    }
  }
}

// Where GDI cannot draw what GDI+ would, nothing is drawn and the caller is told.
TEST(GPKeptStrings, NotKeptWhereGdiCannotStandIn) {
  GPEnsureStarted();
  struct TRefusal {
    const char* Name;
    void (*Set)(Graphics&);
  };
  const TRefusal refusals[] = {
      {"a transform", [](Graphics& G) { G.ScaleTransform(2, 2); }},
      {"a round clip",
       [](Graphics& G) {
         GraphicsPath disc;
         disc.AddEllipse(0, 0, 30, 30);
         G.SetClip(&disc);
       }},
      {"copying the source", [](Graphics& G) { G.SetCompositingMode(CompositingModeSourceCopy); }},
      {"ClearType text", [](Graphics& G) { G.SetTextRenderingHint(TextRenderingHintClearTypeGridFit); }},
      {"pixel offset by half", [](Graphics& G) { G.SetPixelOffsetMode(PixelOffsetModeHalf); }},
  };
  for (const TRefusal& r : refusals) {
    SCOPED_TRACE(r.Name);
    TBitmap b(90, 44);
    PaintColumns(b);
    TCaptionDraw draw(b, -16, L"Tahoma", false);
    Graphics g(b.Canvas()->Handle());
    r.Set(*TextSurface(g));
    EXPECT_FALSE(
        GPDrawKeptString(&g, b.Canvas()->Handle(), L"Data", draw.Log, draw.Format, 0xFF000000, TRect(2, 2, 60, 30)));
    g.Flush(FlushIntentionSync);
    EXPECT_FALSE(AnyPixelChanged(b));
  }
  // A mirrored device context would mirror the blend, not GDI+'s own text.
  TBitmap b(90, 44);
  PaintColumns(b);
  TCaptionDraw draw(b, -16, L"Tahoma", false);
  ::SetLayout(b.Canvas()->Handle(), LAYOUT_RTL);
  {
    Graphics g(b.Canvas()->Handle());
    EXPECT_FALSE(GPDrawKeptString(TextSurface(g), b.Canvas()->Handle(), L"Data", draw.Log, draw.Format, 0xFF000000,
                                  TRect(2, 2, 60, 30)));
  }
  ::SetLayout(b.Canvas()->Handle(), 0);
  EXPECT_FALSE(AnyPixelChanged(b));
}

// A kept measurement is GDI+'s own, for each string, room and text setting, the first time and
// the next.
TEST(GPKeptStrings, AKeptMeasurementIsGdiPlusOwn) {
  GPEnsureStarted();
  GPClearKeptStrings();
  TBitmap b(10, 10);
  TCaptionDraw draw(b, -16, L"Tahoma", false);
  Graphics g(b.Canvas()->Handle());
  struct TCase {
    const wchar_t* Text;
    REAL RoomW;
    TextRenderingHint Hint;
  };
  const TCase cases[] = {{L"Data", 150, TextRenderingHintSystemDefault},
                         {L"Data", 150, TextRenderingHintAntiAlias},
                         {L"Data", 20, TextRenderingHintSystemDefault},
                         {L"A longer caption", 150, TextRenderingHintSystemDefault}};
  for (int round = 0; round < 2; ++round)
    for (const TCase& c : cases) {
      SCOPED_TRACE(testing::Message() << "round " << round << " room " << c.RoomW << " hint " << c.Hint);
      g.SetTextRenderingHint(c.Hint);
      const RectF room(0, 0, c.RoomW, 40);
      RectF expected, kept;
      g.MeasureString(c.Text, -1, draw.Font.get(), room, &draw.Format, &expected);
      ASSERT_TRUE(GPMeasureKeptString(&g, b.Canvas()->Handle(), c.Text, draw.Log, draw.Format, room, kept));
      EXPECT_EQ(kept.Width, expected.Width);
      EXPECT_EQ(kept.Height, expected.Height);
      EXPECT_EQ(kept.X, expected.X);
    }
  g.ScaleTransform(2, 2);
  RectF kept;
  EXPECT_FALSE(GPMeasureKeptString(&g, b.Canvas()->Handle(), L"Data", draw.Log, draw.Format, RectF(0, 0, 150, 40), kept))
      << "a transform is measured by the caller";
}
