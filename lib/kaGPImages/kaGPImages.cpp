/*
 * Holds a collection of pictures for GDI+ drawing. Each item keeps a bitmap, a PNG and drawing
 * options, plus a cached GDI+ bitmap built from whichever source is filled. A change to the item's
 * bitmap, a PNG load or an assignment rebuilds that cache, and Loaded builds every cache once
 * streaming ends. The collection answers sizes and margins from the cache and the item settings,
 * scaled only when both the collection and the item are Scaled. It draws through a placement
 * computed by GetPlacement, either by margins or by repeating placed rectangles.
 */
#include "lib/kaGPImages/kaGPImages.h"

#include "framework/TypeInfo.h"
#include "lib/kaGPUtils/GPPrimitives.h"

// ---- Cached image -----------------------------------------------------------------------------

// The GDI+ bitmap the item draws, made from its picture.
class TkaGPImageCollectionItem::TCachedImage {
 public:
  // Takes ownership of the GDI+ bitmap; copying is forbidden so only one owner frees it.
  explicit TCachedImage(std::unique_ptr<Gdiplus::Bitmap> Image) : FImage(std::move(Image)) {}
  TCachedImage(const TCachedImage&) = delete;
  TCachedImage& operator=(const TCachedImage&) = delete;
  Gdiplus::Bitmap* Image() const { return FImage.get(); }

 private:
  std::unique_ptr<Gdiplus::Bitmap> FImage;
};

namespace {

// Takes the bitmap's change notification away while it lives, and gives it back.
class TDetachedOnChange {
 public:
  // The handler is moved out and then cleared explicitly, because a moved-from std::function is
  // left in an unspecified state.
  explicit TDetachedOnChange(TBitmap* Bitmap) : FBitmap(Bitmap), FSaved(std::move(Bitmap->OnChange)) {
    FBitmap->OnChange = nullptr;
  }
  // Restores the saved handler when the guard leaves scope, including on early return or
  // exception.
  ~TDetachedOnChange() { FBitmap->OnChange = std::move(FSaved); }
  TDetachedOnChange(const TDetachedOnChange&) = delete;
  TDetachedOnChange& operator=(const TDetachedOnChange&) = delete;

 private:
  TBitmap* FBitmap;
  TNotifyEvent FSaved;
};

}  // namespace

// ---- TkaGPImageCollectionItem -----------------------------------------------------------------

TkaGPImageCollectionItem::TkaGPImageCollectionItem(TCollection* Collection)
    : TCollectionItem(Collection),
      FBitmap(std::make_unique<TBitmap>()),
      FPngImage(std::make_unique<TPngImage>()),
      FOptions(std::make_unique<TkaGPBitmapOptions>()) {
  // Any change to the item's bitmap rebuilds the cache from the bitmap, replacing any PNG-built
  // image.
  FBitmap->OnChange = [this](TObject*) { BuildFromBitmap(); };
}

TkaGPImageCollectionItem::~TkaGPImageCollectionItem() {
  // The cache goes first because it may wrap the bitmap's own pixel rows. The handler is then
  // cleared so freeing the bitmap cannot call BuildFromBitmap on a half-destroyed item.
  FreeCachedImage();
  FBitmap->OnChange = nullptr;
  FPngImage.reset();
  FBitmap.reset();
  FOptions.reset();
}

// This does not build anything, so it gives nullptr until a Build or EnsureCachedImage call has
// run.
Gdiplus::Bitmap* TkaGPImageCollectionItem::CachedImage() const { return FCached ? FCached->Image() : nullptr; }

void TkaGPImageCollectionItem::FreeCachedImage() { FCached.reset(); }

// Straight from the decoded pixels into GDI+'s memory, in the format GDI+ would decode the
// picture to (ARGB when it needs alpha, RGB otherwise): encoding it again for GDI+ to decode
// took most of the main window's start-up.
void TkaGPImageCollectionItem::BuildFromPng() {
  // The old cache is dropped first, so every early return below leaves the item with no image
  // rather than a stale one.
  FreeCachedImage();
  const int w = FPngImage->Width(), h = FPngImage->Height();
  if (FPngImage->Empty() || w <= 0 || h <= 0) return;
  const KaPng::TImageData& data = FPngImage->ImageData();
  // Pictures that need no alpha use the 3-byte format and take less memory.
  const bool alpha = KaPng::NeedsAlpha(data);
  const Gdiplus::PixelFormat format = alpha ? PixelFormat32bppARGB : PixelFormat24bppRGB;
  GPEnsureStarted();
  auto image = std::make_unique<Gdiplus::Bitmap>(w, h, format);
  if (image->GetLastStatus() != Gdiplus::Ok) return;  // no memory for it: nothing drawn
  image->SetResolution(96, 96);                       // as a PNG without a pHYs chunk
  Gdiplus::Rect all(0, 0, w, h);
  Gdiplus::BitmapData locked{};
  // If locking fails, the new bitmap is destroyed on return and no cache is kept.
  if (image->LockBits(&all, Gdiplus::ImageLockModeWrite, format, &locked) != Gdiplus::Ok) return;
  const int bytes = alpha ? 4 : 3;
  for (int y = 0; y < h; ++y) {
    // Source rows are packed R, G, B, A at 4 bytes per pixel with no padding. GDI+ memory is B, G,
    // R(, A), so bytes 0 and 2 are swapped. An RGBA pixel 10,20,30,255 is written as
    // 30,20,10(,255).
    const uint8_t* from = data.Pixels.data() + static_cast<size_t>(y) * w * 4;
    // Destination rows use the locked Stride, which may include padding beyond w*bytes.
    uint8_t* to = static_cast<uint8_t*>(locked.Scan0) + static_cast<ptrdiff_t>(y) * locked.Stride;
    for (int x = 0; x < w; ++x, from += 4, to += bytes) {
      to[0] = from[2];
      to[1] = from[1];
      to[2] = from[0];
      if (alpha) to[3] = from[3];
    }
  }
  image->UnlockBits(&locked);
  FCached = std::make_unique<TCachedImage>(std::move(image));
}

void TkaGPImageCollectionItem::BuildFromBitmap() {
  FreeCachedImage();
  // An empty bitmap leaves the item with no cache.
  if (FBitmap->Empty()) return;
  GPEnsureStarted();
  std::unique_ptr<Gdiplus::Bitmap> image;
  if (FBitmap->PixelFormat() != pf32bit) {
    // Bitmaps other than 32-bit are handed to GDI+ by handle and palette, with no alpha.
    image = std::make_unique<Gdiplus::Bitmap>(FBitmap->Handle(), FBitmap->Palette());
  } else {
    // Wraps the bitmap's own rows (bottom-up, so from the top row with a negative stride) in
    // straight alpha. Any later change of the bitmap notifies and rebuilds, so the wrapper
    // never outlives the memory it reads.
    TDetachedOnChange detached(FBitmap.get());
    FBitmap->SetAlphaFormat(afDefined);
    const int w = FBitmap->Width();
    // At 32 bits a row is exactly 4*w bytes, so -4*w steps from row 0 to the rows that lie below
    // it in memory.
    image = std::make_unique<Gdiplus::Bitmap>(w, FBitmap->Height(), -4 * w, PixelFormat32bppARGB,
                                              static_cast<BYTE*>(FBitmap->ScanLine(0)));
    FBitmap->SetAlphaFormat(afIgnored);
  }
  // A GDI+ construction failure leaves no cache, since it was already freed.
  if (image->GetLastStatus() != Gdiplus::Ok) return;
  FCached = std::make_unique<TCachedImage>(std::move(image));
}

void TkaGPImageCollectionItem::EnsureCachedImage() {
  // A cache that already exists is reused. When both sources are filled, the PNG is chosen first
  // here.
  if (FCached) return;
  if (!FPngImage->Empty())
    BuildFromPng();
  else if (!FBitmap->Empty())
    BuildFromBitmap();
}

void TkaGPImageCollectionItem::ImageChanged() {
  // Unlike EnsureCachedImage, this rebuild prefers a non-empty bitmap over the PNG.
  if (!FBitmap->Empty())
    BuildFromBitmap();
  else
    BuildFromPng();
}

void TkaGPImageCollectionItem::SetPngImage(TPngImage* Value) {
  // Each PNG setter and loader rebuilds right away, so the cache reflects the newest PNG.
  FPngImage->Assign(Value);
  BuildFromPng();
}

void TkaGPImageCollectionItem::LoadPngFromResourceName(HINSTANCE Instance, const String& ResName) {
  FPngImage->LoadFromResourceName(Instance, ResName);
  BuildFromPng();
}

void TkaGPImageCollectionItem::LoadPngFromFile(const String& AFileName) {
  FPngImage->LoadFromFile(AFileName);
  BuildFromPng();
}

void TkaGPImageCollectionItem::LoadPngFromStream(std::istream& AStream) {
  FPngImage->LoadFromStream(AStream);
  BuildFromPng();
}

bool TkaGPImageCollectionItem::Transparent() const {
  // A non-empty bitmap decides on its own: only 32-bit counts as transparent. A PNG counts only
  // with partial transparency.
  if (!FBitmap->Empty()) return FBitmap->PixelFormat() == pf32bit;
  return !FPngImage->Empty() && FPngImage->TransparencyMode() == ptmPartial;
}

bool TkaGPImageCollectionItem::NeedFullUpdate() const {
  const TkaGPBitmapOptions* o = FOptions.get();
  // The margins count only when all four are positive. A single zero margin gives false.
  const bool allMargins = o->LeftMargin() > 0 && o->TopMargin() > 0 && o->RightMargin() > 0 && o->BottomMargin() > 0;
  return DrawStyleNeedsFullUpdate(FDrawStyle, allMargins);
}

void TkaGPImageCollectionItem::SetColor(TColor Value) {
  // Colours are compared as RGB, so a system colour and its resolved value count as equal and
  // cause no work.
  if (ColorToRGB(Value) == ColorToRGB(FColor)) return;
  FColor = Value;
  Gdiplus::Bitmap* image = CachedImage();
  // Only transparent images are tinted: each pixel keeps its alpha and takes the new RGB, so the
  // shape is filled with one colour. The tint is applied to the current cache only.
  if (!Transparent() || image == nullptr) return;
  const UINT w = image->GetWidth(), h = image->GetHeight();
  const TColor c = ColorToRGB(Value);
  for (UINT x = 0; x < w; ++x)
    for (UINT y = 0; y < h; ++y) {
      Gdiplus::Color p;
      image->GetPixel(static_cast<INT>(x), static_cast<INT>(y), &p);
      image->SetPixel(static_cast<INT>(x), static_cast<INT>(y),
                      Gdiplus::Color(p.GetA(), GetRValue(c), GetGValue(c), GetBValue(c)));
    }
}

namespace {
template <class T>
bool Store(T& Field, const T& Value) {
  if (Field == Value) return false;
  Field = Value;
  return true;
}
}  // namespace

// Plain values: compared, stored, and the collection told (which tells no control).
#define KA_GP_ITEM_SETTER(Name, Type)                                  \
  void TkaGPImageCollectionItem::Set##Name(Type Value) {             \
    if (Store(F##Name, Value)) Changed(false);                       \
  }
// Changed(false) is passed, as the existing comment notes, so no control is told of these changes.
KA_GP_ITEM_SETTER(DrawStyle, TkaImageDrawStyle)
KA_GP_ITEM_SETTER(TileOffsetX, int)
KA_GP_ITEM_SETTER(TileOffsetY, int)
KA_GP_ITEM_SETTER(Description, const String&)
KA_GP_ITEM_SETTER(ContentLeftMargin, int)
KA_GP_ITEM_SETTER(ContentRightMargin, int)
KA_GP_ITEM_SETTER(ContentTopMargin, int)
KA_GP_ITEM_SETTER(ContentBottomMargin, int)
KA_GP_ITEM_SETTER(Scaled, bool)
KA_GP_ITEM_SETTER(Proportional, bool)
KA_GP_ITEM_SETTER(VirtualWidth, int)
KA_GP_ITEM_SETTER(VirtualHeight, int)
KA_GP_ITEM_SETTER(PixelOffsetModeHighQuality, bool)
KA_GP_ITEM_SETTER(InterpolationModeHighQuality, bool)
#undef KA_GP_ITEM_SETTER

// ---- TkaGPImageCollectionItems ----------------------------------------------------------------

TkaGPImageCollectionItems::TkaGPImageCollectionItems(TkaGPImageCollection* ACollection)
    : TOwnedCollection(ACollection,
                       [](TCollection* c) -> TCollectionItem* { return new TkaGPImageCollectionItem(c); }),
      FCollection(ACollection) {}

// ---- TkaGPImageCollection ---------------------------------------------------------------------

TkaGPImageCollection::TkaGPImageCollection(TComponent* AOwner)
    : TkaCustomImageCollection(AOwner), FImages(std::make_unique<TkaGPImageCollectionItems>(this)) {
  // Scaling is on by default. An item is scaled only when this flag and its own Scaled are both
  // true.
  FScaled = true;
}

TkaGPImageCollection::~TkaGPImageCollection() = default;

int TkaGPImageCollection::GetCount() const { return FImages->Count(); }

double TkaGPImageCollection::EffectiveScale(const TkaGPImageCollectionItem* Item, double AScaleFactor) const {
  // Example: collection and item both Scaled at factor 1.5 gives 1.5; either flag off gives 1.0.
  return FScaled && Item->Scaled() ? AScaleFactor : 1.0;
}

int TkaGPImageCollection::GetWidth(int AIndex, double AScaleFactor) const {
  if (!IsIndexAvailable(AIndex)) return 0;
  const TkaGPImageCollectionItem* item = FImages->Items(AIndex);
  Gdiplus::Bitmap* image = item->CachedImage();
  if (image == nullptr) return 0;
  const double s = EffectiveScale(item, AScaleFactor);
  // VirtualWidth overrides the pixel width when positive. A 32 px image with no virtual width at
  // scale 1.5 reports Round(32*1.5) = 48.
  const int w = item->VirtualWidth() > 0 ? item->VirtualWidth() : static_cast<int>(image->GetWidth());
  return Round(w * s);
}

int TkaGPImageCollection::GetHeight(int AIndex, double AScaleFactor) const {
  if (!IsIndexAvailable(AIndex)) return 0;
  const TkaGPImageCollectionItem* item = FImages->Items(AIndex);
  Gdiplus::Bitmap* image = item->CachedImage();
  if (image == nullptr) return 0;
  const double s = EffectiveScale(item, AScaleFactor);
  const int h = item->VirtualHeight() > 0 ? item->VirtualHeight() : static_cast<int>(image->GetHeight());
  return Round(h * s);
}

TRect TkaGPImageCollection::GetContentMargins(int AIndex, double AScaleFactor) const {
  if (!IsIndexAvailable(AIndex)) return TRect();
  const TkaGPImageCollectionItem* item = FImages->Items(AIndex);
  const double s = EffectiveScale(item, AScaleFactor);
  // Content margins are the item's own numbers, scaled like the size, with no image needed beyond
  // an available index.
  return TRect(Round(item->ContentLeftMargin() * s), Round(item->ContentTopMargin() * s),
               Round(item->ContentRightMargin() * s), Round(item->ContentBottomMargin() * s));
}

TRect TkaGPImageCollection::GetMargins(int AIndex, double AScaleFactor) const {
  if (!IsIndexAvailable(AIndex)) return TRect();
  const TkaGPImageCollectionItem* item = FImages->Items(AIndex);
  const TkaGPBitmapOptions* o = item->Options();
  const double s = EffectiveScale(item, AScaleFactor);
  // These are the drawing margins from the bitmap options, not the content margins above.
  return TRect(Round(o->LeftMargin() * s), Round(o->TopMargin() * s), Round(o->RightMargin() * s),
               Round(o->BottomMargin() * s));
}

bool TkaGPImageCollection::NeedFullUpdate(int AIndex) const {
  return IsIndexAvailable(AIndex) && FImages->Items(AIndex)->NeedFullUpdate();
}

bool TkaGPImageCollection::IsIndexAvailable(int AIndex) const {
  // An index is available only when it is in range and the item has an image.
  return AIndex >= 0 && AIndex < FImages->Count() && FImages->Items(AIndex)->HasImage();
}

bool TkaGPImageCollection::IsSolidDrawing(int AIndex) const {
  // Solid means stretched or tiled and not transparent, so the whole rectangle is covered.
  return IsStretchTileDrawing(AIndex) && !FImages->Items(AIndex)->Transparent();
}

bool TkaGPImageCollection::IsStretchTileDrawing(int AIndex) const {
  return IsIndexAvailable(AIndex) && IsStretchTileStyle(FImages->Items(AIndex)->DrawStyle());
}

void TkaGPImageCollection::Draw(TCanvas* ACanvas, const TRect& ARect, int AIndex, double AScaleFactor) {
  // A null canvas or an unavailable index draws nothing.
  if (ACanvas == nullptr || !IsIndexAvailable(AIndex)) return;
  const TkaGPImageCollectionItem* item = FImages->Items(AIndex);
  GPEnsureStarted();
  // Changing and Changed bracket the GDI+ drawing on the canvas handle. The Graphics lives in its
  // own scope so it is destroyed before Changed is called.
  ACanvas->Changing();
  {
    Gdiplus::Graphics g(ACanvas->Handle());
    g.SetPixelOffsetMode(item->PixelOffsetModeHighQuality() ? Gdiplus::PixelOffsetModeHighQuality
                                                            : Gdiplus::PixelOffsetModeDefault);
    g.SetInterpolationMode(item->InterpolationModeHighQuality() ? Gdiplus::InterpolationModeHighQuality
                                                                : Gdiplus::InterpolationModeDefault);
    DrawToGraphic(&g, ARect, AIndex, AScaleFactor);
  }
  ACanvas->Changed();
}

TkaGPPlacement TkaGPImageCollection::GetPlacement(const TRect& ARect, int AIndex, double AScaleFactor) {
  TkaGPPlacement p;
  p.Rect = ARect;
  if (!IsIndexAvailable(AIndex)) return p;
  TkaGPImageCollectionItem* item = FImages->Items(AIndex);
  // This factor honours only the item's Scaled flag. GetWidth and GetHeight then also apply the
  // collection's flag through EffectiveScale.
  const double sf = item->Scaled() ? AScaleFactor : 1.0;
  // The cache is built on demand here, so drawing works even before Loaded has run.
  item->EnsureCachedImage();
  Gdiplus::Bitmap* image = item->CachedImage();
  if (image == nullptr || image->GetWidth() == 0 || image->GetHeight() == 0) return p;
  p.Style = item->DrawStyle();
  p.Width = GetWidth(AIndex, sf);
  p.Height = GetHeight(AIndex, sf);
  if (!item->Transparent()) {
    // Opaque tiles reach over their neighbours, hiding the seams smooth scaling leaves.
    p.OverlapX = Round(static_cast<double>(p.Width) / image->GetWidth());
    p.OverlapY = Round(static_cast<double>(p.Height) / image->GetHeight());
  }
  p.ScaleFactor = sf;
  p.TileOffsetX = item->TileOffsetX();
  p.TileOffsetY = item->TileOffsetY();
  p.Proportional = item->Proportional();
  return p;
}

void TkaGPImageCollection::DrawToGraphic(Gdiplus::Graphics* G, const TRect& ARect, int AIndex, double AScaleFactor) {
  if (G == nullptr || !IsIndexAvailable(AIndex)) return;
  const TkaGPPlacement p = GetPlacement(ARect, AIndex, AScaleFactor);
  TkaGPImageCollectionItem* item = FImages->Items(AIndex);
  Gdiplus::Bitmap* image = item->CachedImage();
  if (image == nullptr || image->GetWidth() == 0 || image->GetHeight() == 0) return;
  const TkaGPBitmapOptions* o = item->Options();
  const TkaMarginLayout layout = MarginLayoutOf(o->LeftMargin(), o->TopMargin(), o->RightMargin(), o->BottomMargin());
  // When margins are set, the image is drawn with its option margins through
  // GPDrawImageWithOptions. Only the Styles layout draws each placed rectangle whole.
  if (layout != TkaMarginLayout::Styles) {
    GPDrawImageWithOptions(G, image, o, GPPlaceByMargins(layout, p), item->VirtualWidth(), item->VirtualHeight(),
                           p.ScaleFactor);
    return;
  }
  for (const TGPRectF& r : GPPlaceImage(p)) G->DrawImage(image, r.X, r.Y, r.Width, r.Height);
}

void TkaGPImageCollection::DrawRect(TCanvas* ACanvas, const TRect& ADestRect, const TRect& ASrcRect, int AIndex) {
  // A zero-sized source rectangle draws nothing.
  if (ACanvas == nullptr || !IsIndexAvailable(AIndex) || ASrcRect.Width() == 0 || ASrcRect.Height() == 0) return;
  TkaGPImageCollectionItem* item = FImages->Items(AIndex);
  item->EnsureCachedImage();
  Gdiplus::Bitmap* image = item->CachedImage();
  if (image == nullptr || image->GetWidth() == 0 || image->GetHeight() == 0) return;
  GPEnsureStarted();
  ACanvas->Changing();
  {
    Gdiplus::Graphics g(ACanvas->Handle());
    g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    // Interpolation is changed only on request; otherwise the Graphics default stays.
    if (item->InterpolationModeHighQuality()) g.SetInterpolationMode(Gdiplus::InterpolationModeHighQuality);
    // The source rectangle is in image pixels and is stretched to fill the destination.
    g.DrawImage(image, RectToGPRect(ADestRect), static_cast<Gdiplus::REAL>(ASrcRect.Left),
                static_cast<Gdiplus::REAL>(ASrcRect.Top), static_cast<Gdiplus::REAL>(ASrcRect.Width()),
                static_cast<Gdiplus::REAL>(ASrcRect.Height()), Gdiplus::UnitPixel);
  }
  ACanvas->Changed();
}

void TkaGPImageCollection::Loaded() {
  inherited::Loaded();
  // Streaming may fill bitmaps and PNGs before the collection is complete, so every cache is built
  // here, after the inherited Loaded.
  for (int i = 0; i < FImages->Count(); ++i) FImages->Items(i)->EnsureCachedImage();
}

// ---- Published properties ---------------------------------------------------------------------

KA_REGISTER_CLASS(TkaGPImageCollectionItem, [](auto& c) {
  using I = TkaGPImageCollectionItem;
  // Bitmap, PngImage and Options are registered without setters, so streaming loads into the
  // objects the item already owns.
  c.Property(L"Bitmap", &I::Bitmap);
  c.Property(L"PngImage", &I::PngImage);
  c.Property(L"ContentLeftMargin", &I::ContentLeftMargin, &I::SetContentLeftMargin);
  c.Property(L"ContentRightMargin", &I::ContentRightMargin, &I::SetContentRightMargin);
  c.Property(L"ContentTopMargin", &I::ContentTopMargin, &I::SetContentTopMargin);
  c.Property(L"ContentBottomMargin", &I::ContentBottomMargin, &I::SetContentBottomMargin);
  c.Property(L"Options", &I::Options);
  c.Property(L"DrawStyle", &I::DrawStyle, &I::SetDrawStyle);
  c.Property(L"VirtualWidth", &I::VirtualWidth, &I::SetVirtualWidth);
  c.Property(L"VirtualHeight", &I::VirtualHeight, &I::SetVirtualHeight);
  c.Property(L"TileOffsetX", &I::TileOffsetX, &I::SetTileOffsetX);
  c.Property(L"TileOffsetY", &I::TileOffsetY, &I::SetTileOffsetY);
  c.Property(L"Proportional", &I::Proportional, &I::SetProportional);
  c.Property(L"Description", &I::Description, &I::SetDescription);
  c.Property(L"Scaled", &I::Scaled, &I::SetScaled);
  c.Property(L"PixelOffsetModeHighQuality", &I::PixelOffsetModeHighQuality, &I::SetPixelOffsetModeHighQuality);
  c.Property(L"InterpolationModeHighQuality", &I::InterpolationModeHighQuality, &I::SetInterpolationModeHighQuality);
});
KA_REGISTER_CLASS(TkaGPImageCollectionItems);
// Images is registered as a read-only property; its items stream through the owned collection.
KA_REGISTER_CLASS(TkaGPImageCollection, [](auto& c) { c.Property(L"Images", &TkaGPImageCollection::Images); });
