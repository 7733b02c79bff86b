// TCanvas: drawing on a borrowed DC with lazily realised font, pen and brush; and the
// free frame and fill routines built on it.
#include "framework/Graphics.h"

// Each owned object's OnChange captures this, so editing the font, pen or brush while it is
// selected takes it out of the DC at once through FontChanged, PenChanged or BrushChanged.
TCanvas::TCanvas()
    : FFont(std::make_unique<TFont>()), FPen(std::make_unique<TPen>()), FBrush(std::make_unique<TBrush>()) {
  ::InitializeCriticalSection(&FLock);
  FFont->OnChange = [this](TObject*) { FontChanged(); };
  FPen->OnChange = [this](TObject*) { PenChanged(); };
  FBrush->OnChange = [this](TObject*) { BrushChanged(); };
}

TCanvas::~TCanvas() {
  // The DC gets its own objects back before ours are freed.
  SetHandle(nullptr);
  ::DeleteCriticalSection(&FLock);
}

// ---- Binding and realising --------------------------------------------------------------

HDC TCanvas::Handle() {
  // Realises every object, so a caller drawing through the raw HDC finds the canvas's font, pen,
  // brush and colours in place. Parts already valid are not selected again.
  RequiredState({csHandleValid, csFontValid, csPenValid, csBrushValid});
  return FHandle;
}

HDC TCanvas::BlitHandle() {
  // Only the brush is realised, since a blit from this DC reads pixels and, for pattern raster
  // operations, the selected brush, never the font or pen.
  RequiredState({csHandleValid, csBrushValid});
  return FHandle;
}

void TCanvas::SetHandle(HDC Value) {
  // Returning early on the same DC keeps a second SaveDC from stacking on the first.
  if (FHandle == Value) return;
  if (FHandle != nullptr) {
    // SaveDC returns 0 when it fails, so zero means there is no saved level to restore to.
    if (FSavedDC != 0)
      ::RestoreDC(FHandle, FSavedDC);
    else
      Refresh();  // no saved state to return to: at least take our objects out
    FSavedDC = 0;
    FHandle = nullptr;
    // Clears every valid flag, so whatever DC is bound next gets its objects selected afresh by
    // RequiredState.
    FState = TCanvasState();
  }
  if (Value != nullptr) {
    // Saving before anything of ours is selected lets the RestoreDC at unbind hand back the DC's
    // own objects and colours.
    FSavedDC = ::SaveDC(Value);
    FHandle = Value;
    FState = csHandleValid;
  }
}

void TCanvas::RequiredState(TCanvasState ReqState) {
  // A set difference, so only what is asked for and not yet valid is done. Example: state
  // {csHandleValid, csPenValid} with request {csHandleValid, csPenValid, csBrushValid} leaves need
  // {csBrushValid}, and only RealizeBrush runs.
  TCanvasState need = ReqState - FState;
  if (need.Empty()) return;
  if (need.Contains(csHandleValid)) {
    // CreateHandle may bind a DC through SetHandle. If it leaves none, the exception is thrown
    // before any object is selected into a null DC.
    CreateHandle();
    if (FHandle == nullptr) throw EInvalidOperation(L"Canvas does not allow drawing");
  }
  if (need.Contains(csFontValid)) RealizeFont();
  if (need.Contains(csPenValid)) RealizePen();
  if (need.Contains(csBrushValid)) RealizeBrush();
}

void TCanvas::RealizeFont() {
  ::SelectObject(FHandle, FFont->Handle());
  ::SetTextColor(FHandle, static_cast<COLORREF>(ColorToRGB(FFont->Color())));
  FState.Include(csFontValid);
}

void TCanvas::RealizePen() {
  ::SelectObject(FHandle, FPen->Handle());
  FState.Include(csPenValid);
}

void TCanvas::RealizeBrush() {
  ::SelectObject(FHandle, FBrush->Handle());
  // A clear brush makes text and hatch backgrounds transparent; any other style fills them with
  // the brush colour.
  if (FBrush->Style() == bsClear) {
    ::SetBkMode(FHandle, TRANSPARENT);
  } else {
    ::SetBkColor(FHandle, static_cast<COLORREF>(ColorToRGB(FBrush->Color())));
    ::SetBkMode(FHandle, OPAQUE);
  }
  FState.Include(csBrushValid);
}

// The object's old handle is freed right after these return, so it must leave the DC now.
void TCanvas::FontChanged() {
  // A font never realised is not in the DC, so there is nothing to take out.
  if (!FState.Contains(csFontValid)) return;
  ::SelectObject(FHandle, ::GetStockObject(SYSTEM_FONT));
  FState.Exclude(csFontValid);
}

void TCanvas::PenChanged() {
  if (!FState.Contains(csPenValid)) return;
  ::SelectObject(FHandle, ::GetStockObject(BLACK_PEN));
  FState.Exclude(csPenValid);
}

void TCanvas::BrushChanged() {
  if (!FState.Contains(csBrushValid)) return;
  ::SelectObject(FHandle, ::GetStockObject(HOLLOW_BRUSH));
  FState.Exclude(csBrushValid);
}

// Deselects all three objects and clears their flags, so the next draw selects the current ones
// again.
void TCanvas::Refresh() {
  FontChanged();
  PenChanged();
  BrushChanged();
}

void TCanvas::Changing() {
  if (OnChanging) OnChanging(this);
}

void TCanvas::Changed() {
  if (OnChange) OnChange(this);
}

void TCanvas::Lock() {
  ::EnterCriticalSection(&FLock);
  // Counts nesting. The critical section lets its owning thread enter again, and each Lock needs
  // its own Unlock.
  ++FLockCount;
}

void TCanvas::Unlock() {
  --FLockCount;
  ::LeaveCriticalSection(&FLock);
}

bool TCanvas::TryLock() {
  // The count rises only when the section was actually entered.
  if (!::TryEnterCriticalSection(&FLock)) return false;
  ++FLockCount;
  return true;
}

// ---- Saving the DC's state under a canvas -------------------------------------------------

TCanvasStateSaver::TCanvasStateSaver(TCanvas* Canvas)
    : FCanvas(Canvas), FDC(Canvas->Handle()), FSaved(::SaveDC(FDC)) {}

// The clip is narrowed after the save, so the destructor's RestoreDC widens it again.
TCanvasStateSaver::TCanvasStateSaver(TCanvas* Canvas, const TRect& Clip) : TCanvasStateSaver(Canvas) {
  ::IntersectClipRect(FDC, Clip.Left, Clip.Top, Clip.Right, Clip.Bottom);
}

TCanvasStateSaver::~TCanvasStateSaver() {
  // Refresh clears the valid flags, so the next draw selects the canvas's current objects again.
  if (FSaved != 0) ::RestoreDC(FDC, FSaved);
  // The DC holds the objects and colours of the save time now, not the canvas's latest.
  FCanvas->Refresh();
}

// ---- Lines and shapes -------------------------------------------------------------------

TPoint TCanvas::PenPos() {
  // Reading or moving the current position needs only a DC, not a font, pen or brush.
  RequiredState(csHandleValid);
  POINT p{};
  ::GetCurrentPositionEx(FHandle, &p);
  return TPoint(p.x, p.y);
}

void TCanvas::MoveTo(int X, int Y) {
  RequiredState(csHandleValid);
  ::MoveToEx(FHandle, X, Y, nullptr);
}

void TCanvas::LineTo(int X, int Y) {
  // Each drawing call is wrapped in Changing and Changed, so listeners hear of it both before and
  // after the pixels change.
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::LineTo(FHandle, X, Y);
  Changed();
}

namespace {
// Copies each TPoint into a POINT, keeping the order, for the GDI array calls.
std::vector<POINT> ToPOINTs(const std::vector<TPoint>& Points) {
  std::vector<POINT> pts;
  pts.reserve(Points.size());
  for (const TPoint& p : Points) pts.push_back(POINT{p.X, p.Y});
  return pts;
}
}  // namespace

void TCanvas::Polyline(const std::vector<TPoint>& Points) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  std::vector<POINT> pts = ToPOINTs(Points);
  ::Polyline(FHandle, pts.data(), static_cast<int>(pts.size()));
  Changed();
}

// The outline uses the pen and the interior the brush, so both are realised.
void TCanvas::Polygon(const std::vector<TPoint>& Points) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  std::vector<POINT> pts = ToPOINTs(Points);
  ::Polygon(FHandle, pts.data(), static_cast<int>(pts.size()));
  Changed();
}

// FillRect is handed the brush directly and uses no pen, so only the brush must be valid.
void TCanvas::FillRect(const TRect& Rect) {
  Changing();
  RequiredState({csHandleValid, csBrushValid});
  ::FillRect(FHandle, Rect.AsRECT(), FBrush->Handle());
  Changed();
}

// Draws a border one logical unit wide with the brush, not the pen.
void TCanvas::FrameRect(const TRect& Rect) {
  Changing();
  RequiredState({csHandleValid, csBrushValid});
  ::FrameRect(FHandle, Rect.AsRECT(), FBrush->Handle());
  Changed();
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::Rectangle(FHandle, X1, Y1, X2, Y2);
  Changed();
}

void TCanvas::RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::RoundRect(FHandle, X1, Y1, X2, Y2, X3, Y3);
  Changed();
}

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::Ellipse(FHandle, X1, Y1, X2, Y2);
  Changed();
}

// ---- Text -------------------------------------------------------------------------------

void TCanvas::TextOut(int X, int Y, const String& Text) {
  Changing();
  RequiredState({csHandleValid, csFontValid, csBrushValid});
  ::ExtTextOutW(FHandle, X, Y, 0, nullptr, Text.c_str(), static_cast<UINT>(Text.size()), nullptr);
  // ExtTextOutW leaves the current position where it was here, so it is moved to the end of the
  // text. Example: text 40 units wide drawn at X = 10 leaves the position at 50.
  SIZE sz{};
  ::GetTextExtentPoint32W(FHandle, Text.c_str(), static_cast<int>(Text.size()), &sz);
  ::MoveToEx(FHandle, X + sz.cx, Y, nullptr);
  Changed();
}

void TCanvas::TextRect(const TRect& Rect, int X, int Y, const String& Text) {
  Changing();
  RequiredState({csHandleValid, csFontValid, csBrushValid});
  // ETO_CLIPPED keeps glyphs inside Rect. With any brush but bsClear, ETO_OPAQUE also fills Rect
  // with the background colour that RealizeBrush set.
  UINT options = ETO_CLIPPED;
  if (FBrush->Style() != bsClear) options |= ETO_OPAQUE;
  ::ExtTextOutW(FHandle, X, Y, options, Rect.AsRECT(), Text.c_str(), static_cast<UINT>(Text.size()),
                nullptr);
  Changed();
}

UINT TextFormatToFlags(TTextFormat Format) {
  // Indexed by TTextFormats value, so the order must follow the enumeration; the static_assert
  // ties the table's length to tfWordEllipsis. Example: a format holding tfCenter and tfSingleLine
  // yields DT_CENTER | DT_SINGLELINE.
  static const UINT kFlags[] = {
      DT_BOTTOM, DT_CALCRECT, DT_CENTER, DT_EDITCONTROL, DT_END_ELLIPSIS, DT_PATH_ELLIPSIS,
      DT_EXPANDTABS, DT_EXTERNALLEADING, DT_LEFT, DT_NOCLIP, DT_NOPREFIX, DT_RIGHT, DT_RTLREADING,
      DT_SINGLELINE, DT_TOP, DT_VCENTER, DT_WORDBREAK, DT_HIDEPREFIX, DT_NOFULLWIDTHCHARBREAK,
      DT_PREFIXONLY, DT_TABSTOP, DT_WORD_ELLIPSIS};
  static_assert(sizeof(kFlags) / sizeof(kFlags[0]) == tfWordEllipsis + 1);
  UINT flags = 0;
  for (int i = 0; i <= tfWordEllipsis; ++i)
    if (Format.Contains(static_cast<TTextFormats>(i))) flags |= kFlags[i];
  return flags;
}

void TCanvas::TextRect(TRect& Rect, const String& Text, TTextFormat Format) {
  // With tfCalcRect, DrawTextW only measures and writes the needed size back into Rect, so no
  // change events are sent.
  bool measuring = Format.Contains(tfCalcRect);
  if (!measuring) Changing();
  RequiredState({csHandleValid, csFontValid, csBrushValid});
  ::DrawTextW(FHandle, Text.c_str(), static_cast<int>(Text.size()), Rect.AsRECT(),
              TextFormatToFlags(Format));
  if (!measuring) Changed();
}

TSize TCanvas::TextExtent(const String& Text) {
  // Measuring needs the font but not the brush.
  RequiredState({csHandleValid, csFontValid});
  SIZE sz{};
  ::GetTextExtentPoint32W(FHandle, Text.c_str(), static_cast<int>(Text.size()), &sz);
  return TSize{sz.cx, sz.cy};
}

// ---- Graphics and pixels ----------------------------------------------------------------

void TCanvas::Draw(int X, int Y, TGraphic* Graphic) {
  // A null or empty graphic returns before any change event.
  if (Graphic == nullptr || Graphic->Empty()) return;
  Changing();
  RequiredState(csHandleValid);
  // The graphic draws itself at its own size; Bounds turns the position and size into a rectangle.
  Graphic->Draw(this, Bounds(X, Y, Graphic->Width(), Graphic->Height()));
  Changed();
}

void TCanvas::StretchDraw(const TRect& Rect, TGraphic* Graphic) {
  if (Graphic == nullptr || Graphic->Empty()) return;
  Changing();
  RequiredState(csHandleValid);
  Graphic->Draw(this, Rect);
  Changed();
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas* Source, const TRect& SourceRect) {
  Changing();
  RequiredState({csHandleValid, csBrushValid});
  // The source canvas realises its own handle and brush. Dest and SourceRect may differ in size,
  // and StretchBlt scales between them with FCopyMode as the raster operation.
  HDC src = Source->BlitHandle();
  ::StretchBlt(FHandle, Dest.Left, Dest.Top, Dest.Width(), Dest.Height(), src, SourceRect.Left,
               SourceRect.Top, SourceRect.Width(), SourceRect.Height(), FCopyMode);
  Changed();
}

TColor TCanvas::Pixel(int X, int Y) {
  RequiredState(csHandleValid);
  return MakeColor(::GetPixel(FHandle, X, Y));
}

void TCanvas::SetPixel(int X, int Y, TColor Value) {
  Changing();
  RequiredState(csHandleValid);
  ::SetPixel(FHandle, X, Y, static_cast<COLORREF>(ColorToRGB(Value)));
  Changed();
}

TRect TCanvas::ClipRect() {
  // Gives the box around the current clip region, in logical coordinates.
  RequiredState(csHandleValid);
  RECT r{};
  ::GetClipBox(FHandle, &r);
  return TRect(r);
}

// ---- Free routines ----------------------------------------------------------------------

namespace {
// A solid fill that needs no brush: ExtTextOut's opaque background.
void FillSolid(HDC DC, const TRect& Rect, TColor Color) {
  // clNone means no fill, and an empty rectangle has nothing to fill.
  if (Color == clNone || Rect.IsEmpty()) return;
  // ExtTextOutW with ETO_OPAQUE and no characters fills the rectangle with the background colour,
  // so no brush is made or selected. The old colour is put back so a canvas's realised background
  // colour stays true.
  COLORREF old = ::SetBkColor(DC, static_cast<COLORREF>(ColorToRGB(Color)));
  ::ExtTextOutW(DC, 0, 0, ETO_OPAQUE, Rect.AsRECT(), nullptr, 0, nullptr);
  ::SetBkColor(DC, old);
}
}  // namespace

void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width) {
  Canvas->Changing();
  // Changing comes first so listeners hear before any pixel changes; FillSolid needs only the DC.
  HDC dc = Canvas->Handle();
  // Each pass draws a ring one unit wide and shrinks Rect by one on every side, so Rect comes back
  // inset by Width. Example: (0,0,10,10) with Width 2 returns as (2,2,8,8).
  for (int i = 0; i < Width; ++i) {
    const TRect r = Rect;
    // The top and left strips stop one short of the far corner, so the top-right and bottom-left
    // pixels take BottomColor.
    FillSolid(dc, TRect(r.Left, r.Top, r.Right - 1, r.Top + 1), TopColor);
    FillSolid(dc, TRect(r.Left, r.Top, r.Left + 1, r.Bottom - 1), TopColor);
    FillSolid(dc, TRect(r.Right - 1, r.Top, r.Right, r.Bottom), BottomColor);
    FillSolid(dc, TRect(r.Left, r.Bottom - 1, r.Right, r.Bottom), BottomColor);
    Rect.Inflate(-1, -1);
  }
  Canvas->Changed();
}

void DrawAlphaFill(HDC DC, const TRect& Rect, TColor Color, uint8_t Alpha) {
  // Alpha zero is fully transparent and needs no work, and full alpha is an ordinary solid fill.
  if (Alpha == 0 || Rect.IsEmpty()) return;
  if (Alpha == 255) {
    FillSolid(DC, Rect, Color);
    return;
  }
  TColor c = ColorToRGB(Color);
  void* bits = nullptr;
  // A single pixel of the colour is stretched over the whole rectangle by AlphaBlend.
  TBitmapHandle pixel = CreateBottomUpDIB(1, 1, 32, &bits);
  *static_cast<uint32_t*>(bits) = 0xFF000000u | (uint32_t(GetRValue(c)) << 16) |
                                  (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
  TMemoryDC mem = TMemoryDC::CreateCompatible(DC);
  TSelectObject select(mem.Get(), pixel.Get());
  // Without the AC_SRC_ALPHA flag the pixel's own alpha byte is ignored, and Alpha alone weights
  // the blend. For example, 128 mixes the colour roughly half and half with what is already there.
  BLENDFUNCTION bf{AC_SRC_OVER, 0, Alpha, 0};
  ::AlphaBlend(DC, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), mem.Get(), 0, 0, 1, 1, bf);
}
