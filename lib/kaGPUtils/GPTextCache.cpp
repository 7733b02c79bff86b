#include "lib/kaGPUtils/GPTextCache.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <list>
#include <mutex>
#include <vector>

#include "framework/GdiObjects.h"
#include "lib/kaGPUtils/GPPrimitives.h"

using namespace Gdiplus;

namespace {

// Everything the rendering depends on besides where it goes.
struct TKey {
  String Text;
  LOGFONTW Font{};
  int DpiY = 0;
  TGPColor Color = 0;
  INT FormatFlags = 0;
  StringAlignment Alignment = StringAlignmentNear, LineAlignment = StringAlignmentNear;
  StringTrimming Trimming = StringTrimmingNone;
  INT Hotkey = 0;
  int Width = 0, Height = 0;
  // A measurement depends on the surface's text settings too.
  TextRenderingHint Hint = TextRenderingHintSystemDefault;
  Unit PageUnit = UnitPixel;
  REAL PageScale = 1;

  bool operator==(const TKey& K) const {
    return Text == K.Text && std::memcmp(&Font, &K.Font, sizeof(Font)) == 0 && DpiY == K.DpiY && Color == K.Color &&
           FormatFlags == K.FormatFlags && Alignment == K.Alignment && LineAlignment == K.LineAlignment &&
           Trimming == K.Trimming && Hotkey == K.Hotkey && Width == K.Width && Height == K.Height && Hint == K.Hint &&
           PageUnit == K.PageUnit && PageScale == K.PageScale;
  }
};

struct TMeasured {
  TKey Key;
  RectF Bounds;
};

// The inked part of the string over transparency, premultiplied, top row first. It was
// rendered with room around the layout rectangle for glyphs that overhang it; Ink is where
// the pixels lie in that rendering. Plain memory: a cache that held GDI objects would look
// like a leak to whoever counts them.
struct TKept {
  TKey Key;
  std::vector<uint32_t> Pixels;
  RECT Ink{};
  int Room = 0;
  // GDI+ draws this one itself (see Render).
  bool Refused = false;
};

// A handful of buttons shows a handful of captions in a few states; the oldest goes first.
constexpr size_t kKeptStrings = 64;
// Pixels of the largest layout rendered to be kept (room included): a button's caption.
constexpr int64_t kLargestRendering = 64 * 1024;

// Never destroyed: windows still paint while the process's statics go at exit.
std::mutex& KeptLock() {
  static auto* lock = new std::mutex;
  return *lock;
}

std::list<TKept>& Kept() {
  static auto* kept = new std::list<TKept>;
  return *kept;
}

std::list<TMeasured>& Measured() {
  static auto* measured = new std::list<TMeasured>;
  return *measured;
}

// The entry of Key in List, moved to the front, or one Make fills in (false: none is kept).
template <typename T, typename F>
T* FindOrAdd(std::list<T>& List, TKey&& Key, F&& Make) {
  auto found = std::find_if(List.begin(), List.end(), [&](const T& E) { return E.Key == Key; });
  if (found != List.end()) {
    List.splice(List.begin(), List, found);
    return &List.front();
  }
  T entry;
  entry.Key = std::move(Key);
  if (!Make(entry)) return nullptr;
  List.push_front(std::move(entry));
  if (List.size() > kKeptStrings) List.pop_back();
  return &List.front();
}

TKey KeyOf(HDC DC, const String& Text, const LOGFONTW& FontLog, const StringFormat& Format, TGPColor Color,
           int Width, int Height) {
  TKey k;
  k.Text = Text;
  k.Font = FontLog;
  // The face name past its end is whatever the caller's structure held.
  const size_t nameLength = wcsnlen(FontLog.lfFaceName, LF_FACESIZE);
  std::fill(k.Font.lfFaceName + nameLength, k.Font.lfFaceName + LF_FACESIZE, L'\0');
  k.DpiY = ::GetDeviceCaps(DC, LOGPIXELSY);
  k.Color = Color;
  k.FormatFlags = Format.GetFormatFlags();
  k.Alignment = Format.GetAlignment();
  k.LineAlignment = Format.GetLineAlignment();
  k.Trimming = Format.GetTrimming();
  k.Hotkey = Format.GetHotkeyPrefix();
  k.Width = Width;
  k.Height = Height;
  return k;
}

// Renders the string as G->DrawString would over a transparent surface.
bool Render(TKept& K, HDC DC, const StringFormat& Format) {
  Gdiplus::Font font(DC, &K.Key.Font);
  const int w = K.Key.Width + 2 * K.Room, h = K.Key.Height + 2 * K.Room;
  std::vector<uint32_t> rows(size_t(w) * size_t(h), 0);
  {
    Bitmap target(w, h, w * 4, PixelFormat32bppPARGB, reinterpret_cast<BYTE*>(rows.data()));
    Graphics g(&target);
    g.SetPixelOffsetMode(PixelOffsetModeDefault);
    g.SetTextRenderingHint(TextRenderingHintAntiAlias);
    SolidBrush brush{Gdiplus::Color(K.Key.Color)};
    const RectF layout(static_cast<REAL>(K.Room), static_cast<REAL>(K.Room), static_cast<REAL>(K.Key.Width),
                       static_cast<REAL>(K.Key.Height));
    if (g.DrawString(K.Key.Text.c_str(), static_cast<INT>(K.Key.Text.size()), &font, layout, &Format, &brush) != Ok)
      return false;
    g.Flush(FlushIntentionSync);
  }
  RECT ink{w, h, 0, 0};
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = rows.data() + size_t(y) * w;
    for (int x = 0; x < w; ++x) {
      if (row[x] == 0) continue;
      ink.left = std::min<LONG>(ink.left, x);
      ink.right = std::max<LONG>(ink.right, x + 1);
      ink.top = std::min<LONG>(ink.top, y);
      ink.bottom = std::max<LONG>(ink.bottom, y + 1);
    }
  }
  if (ink.right <= ink.left) {  // nothing to see
    K.Ink = RECT{};
    return true;
  }
  // Ink touching the edge may have been cut off: such a string is left to GDI+.
  if (ink.left == 0 || ink.top == 0 || ink.right == w || ink.bottom == h) return false;
  K.Ink = ink;
  const int iw = ink.right - ink.left;
  K.Pixels.resize(size_t(iw) * (ink.bottom - ink.top));
  for (int y = ink.top; y < ink.bottom; ++y)
    std::copy_n(rows.data() + size_t(y) * w + ink.left, iw, K.Pixels.data() + size_t(y - ink.top) * iw);
  return true;
}

}  // namespace

bool GPDrawKeptString(Graphics* G, HDC DC, const String& Text, const LOGFONTW& FontLog, const StringFormat& Format,
                      TGPColor Color, const TRect& Layout) {
  if (Text.empty() || Layout.Width() <= 0 || Layout.Height() <= 0) return false;
  // A caption laid out in a whole panel would cost a panel-sized rendering at every new size.
  const int room = std::abs(FontLog.lfHeight) + 4;
  if (int64_t(Layout.Width() + 2 * room) * (Layout.Height() + 2 * room) > kLargestRendering) return false;
  // Kept as rendered: grey anti-aliasing, pixel centres on whole numbers.
  const PixelOffsetMode offset = G->GetPixelOffsetMode();
  if (G->GetTextRenderingHint() != TextRenderingHintAntiAlias ||
      (offset != PixelOffsetModeDefault && offset != PixelOffsetModeHighSpeed && offset != PixelOffsetModeNone))
    return false;
  RECT box;
  if (!GPGdiStandsIn(G, DC, box)) return false;
  TKey key = KeyOf(DC, Text, FontLog, Format, Color, Layout.Width(), Layout.Height());
  std::lock_guard<std::mutex> hold(KeptLock());
  const TKept& k = *FindOrAdd(Kept(), std::move(key), [&](TKept& New) {
    New.Room = room;
    New.Refused = !Render(New, DC, Format);
    return true;
  });
  if (k.Refused) return false;
  const int dx = Layout.Left - k.Room, dy = Layout.Top - k.Room;
  const int left = std::max<int>(dx + k.Ink.left, box.left), top = std::max<int>(dy + k.Ink.top, box.top);
  const int right = std::min<int>(dx + k.Ink.right, box.right), bottom = std::min<int>(dy + k.Ink.bottom, box.bottom);
  if (right <= left || bottom <= top) return true;
  const int inkW = k.Ink.right - k.Ink.left;
  const int fromX = left - dx - k.Ink.left, fromY = top - dy - k.Ink.top;
  return GPBlendRows(G, DC, left, top, right - left, bottom - top, k.Pixels.data() + size_t(fromY) * inkW + fromX,
                     inkW);
}

bool GPMeasureKeptString(Graphics* G, HDC DC, const String& Text, const LOGFONTW& FontLog, const StringFormat& Format,
                         const RectF& Room, RectF& Bounds) {
  Matrix transform;
  if (DC == nullptr || Room.X != 0 || Room.Y != 0 || G->GetTransform(&transform) != Ok || !transform.IsIdentity())
    return false;
  // Rooms are whole pixels where it is worth keeping.
  const int w = static_cast<int>(Room.Width), h = static_cast<int>(Room.Height);
  if (w != Room.Width || h != Room.Height) return false;
  TKey key = KeyOf(DC, Text, FontLog, Format, 0, w, h);
  key.Hint = G->GetTextRenderingHint();
  key.PageUnit = G->GetPageUnit();
  key.PageScale = G->GetPageScale();
  std::lock_guard<std::mutex> hold(KeptLock());
  const TMeasured* m = FindOrAdd(Measured(), std::move(key), [&](TMeasured& New) {
    Gdiplus::Font font(DC, &FontLog);
    return G->MeasureString(Text.c_str(), static_cast<INT>(Text.size()), &font, Room, &Format, &New.Bounds) == Ok;
  });
  if (m == nullptr) return false;
  Bounds = m->Bounds;
  return true;
}

void GPClearKeptStrings() {
  std::lock_guard<std::mutex> hold(KeptLock());
  Kept().clear();
  Measured().clear();
}
