// PNG pictures: the decoder against GDI+ and hand-computed pixels over the PNG test suite,
// malformed data (crafted and mutated), the encoder's round trip, bitmaps and drawing.
#include <gtest/gtest.h>
#include <zlib.h>

#include "tests/support/Handles.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "framework/PngFilters.h"
#include "framework/PngImage.h"

namespace {

// ---- Helpers ----------------------------------------------------------------------------

const String kSuiteDir = KA_PNGSUITE_DIR;

// Reads the whole file as raw bytes in binary mode. A file that cannot be opened records a
// non-fatal failure naming the path and yields an empty string, so the caller goes on with an
// empty load.
std::string ReadFile(const std::filesystem::path& Path) {
  std::ifstream f(Path, std::ios::binary);
  EXPECT_TRUE(f.good()) << Path.string();
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Joins directory and name by plain string concatenation, so kSuiteDir must already end with a
// path separator.
std::string Suite(const String& Name) { return ReadFile(std::filesystem::path(kSuiteDir + Name)); }

// Every picture of the suite, the interlaced low-depth ones in their folder included.
std::vector<std::filesystem::path> SuiteFiles() {
  // Collects the files of the directory and of every folder below it, keeping only names with the
  // .png extension.
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(std::filesystem::path(kSuiteDir)))
    if (e.path().extension() == ".png") files.push_back(e.path());
  // The directory iterator's order is unspecified, so sorting keeps the order of files and traces
  // the same from run to run.
  std::sort(files.begin(), files.end());
  return files;
}

// A file whose name begins with 'x' is treated as a sample that must fail to load; every other
// file must load.
bool IsInvalidSample(const std::filesystem::path& Path) { return Path.filename().wstring()[0] == L'x'; }

// Wraps the bytes in a string stream, so that in-memory data takes the same stream path as a file.
void Load(TPngImage& Png, const std::string& Bytes) {
  std::istringstream s(Bytes);
  Png.LoadFromStream(s);
}

std::string Save(TPngImage& Png) {
  std::ostringstream s;
  Png.SaveToStream(s);
  return s.str();
}

// The message of the EInvalidGraphic a load fails with ("" when it loads).
std::string LoadError(const std::string& Bytes) {
  TPngImage png;
  try {
    Load(png, Bytes);
  } catch (const EInvalidGraphic& e) {
    return e.what();
  }
  return "";
}

// Row-major order, with index y * Width + x. SamePixels turns an index back into coordinates on
// this layout (i % Width, i / Width).
std::vector<uint32_t> Pixels(const TPngImage& Png) {
  std::vector<uint32_t> p;
  for (int y = 0; y < Png.Height(); ++y)
    for (int x = 0; x < Png.Width(); ++x) p.push_back(Png.Pixel(x, y));
  return p;
}

// Fully transparent pixels may carry any colour: compare them by alpha alone.
::testing::AssertionResult SamePixels(const std::vector<uint32_t>& Actual, const std::vector<uint32_t>& Expected,
                                      int Width) {
  if (Actual.size() != Expected.size())
    return ::testing::AssertionFailure() << Actual.size() << " pixels, want " << Expected.size();
  for (size_t i = 0; i < Actual.size(); ++i) {
    uint32_t a = Actual[i], e = Expected[i];
    // The alpha byte is the top 8 bits. For example, 0x00FFFFFF and 0x00000000 count as equal,
    // while 0x01FFFFFF and 0x00FFFFFF do not.
    if ((e >> 24) == 0 && (a >> 24) == 0) continue;
    // Reports only the first differing pixel, as hex, with its coordinates.
    if (a != e)
      return ::testing::AssertionFailure() << "pixel (" << i % Width << "," << i / Width << ") is " << std::hex << a
                                           << ", want " << e;
  }
  return ::testing::AssertionSuccess();
}

// ---- Building PNG data by hand ------------------------------------------------------------

void Put32(std::string& S, uint32_t V) {
  // Writes big-endian, as PNG stores its integers. For example, 13 becomes 00 00 00 0D.
  for (int shift = 24; shift >= 0; shift -= 8) S += static_cast<char>((V >> shift) & 0xFF);
}

std::string Chunk(const std::string& Type, const std::string& Data) {
  std::string c;
  // The length field counts the data alone, not the type or the CRC.
  Put32(c, static_cast<uint32_t>(Data.size()));
  std::string body = Type + Data;
  c += body;
  // The CRC covers type and data but not the length. zlib's crc32 started from 0 is the same
  // CRC-32 that PNG uses.
  Put32(c, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
  return c;
}

// Each value is cut to one char, so callers pass 0 to 255.
std::string Bytes(std::initializer_list<int> Values) {
  std::string s;
  for (int v : Values) s += static_cast<char>(v);
  return s;
}

std::string Deflate(const std::string& Raw) {
  // compressBound gives the worst-case output size, so one compress call always has room. The
  // buffer is then shrunk to the size actually written.
  uLongf size = compressBound(static_cast<uLong>(Raw.size()));
  std::string out(size, '\0');
  // compress writes a zlib stream, with header and Adler-32 trailer, which is the form IDAT data
  // must take.
  compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(Raw.data()),
           static_cast<uLong>(Raw.size()));
  out.resize(size);
  return out;
}

const std::string kSignature = Bytes({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'});

// IHDR data is 13 bytes: width, height, depth, colour type, then compression method, filter method
// and interlace method. The first two methods are fixed at 0, the only values PNG defines.
std::string Header(uint32_t W, uint32_t H, int Depth, int ColorType, int Interlace = 0) {
  std::string d;
  Put32(d, W);
  Put32(d, H);
  d += Bytes({Depth, ColorType, 0, 0, Interlace});
  return Chunk("IHDR", d);
}

// A whole file: signature, IHDR, the chunks given (PLTE, tRNS ...), one IDAT of Raw
// (filter bytes and rows) deflated, IEND.
std::string MakePng(uint32_t W, uint32_t H, int Depth, int ColorType, const std::string& Raw,
                    const std::string& Before = "", int Interlace = 0) {
  // Before is placed between IHDR and IDAT, the place where PLTE and tRNS must stand.
  return kSignature + Header(W, H, Depth, ColorType, Interlace) + Before + Chunk("IDAT", Deflate(Raw)) +
         Chunk("IEND", "");
}

// Recomputes the CRC of every chunk, so that damage reaches the parts behind the checks.
std::string Reseal(std::string Png) {
  // Starts after the 8 signature bytes. Each chunk adds 12 bytes around its data: length 4, type
  // 4, CRC 4.
  size_t at = 8;
  while (at + 12 <= Png.size()) {
    uint32_t len = (uint8_t(Png[at]) << 24) | (uint8_t(Png[at + 1]) << 16) | (uint8_t(Png[at + 2]) << 8) |
                   uint8_t(Png[at + 3]);
    // Since at + 12 <= size holds here, the subtraction cannot wrap. A length that would run past
    // the end stops the walk, so a damaged length leaves the rest unsealed instead of writing
    // outside the string.
    if (len > Png.size() - at - 12) break;
    // Checksums the type and data, len + 4 bytes from at + 4, matching what Chunk computes.
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(Png.data() + at + 4), len + 4);
    // Writes the CRC big-endian at at + 8 + len. For example, an IEND chunk at offset 100 has len
    // 0, its CRC in bytes 108 to 111, and the next chunk at 112.
    for (int i = 0; i < 4; ++i) Png[at + 8 + len + i] = static_cast<char>((crc >> (24 - 8 * i)) & 0xFF);
    at += 12 + len;
  }
  return Png;
}

// ---- GDI+ as the reference decoder ------------------------------------------------------

class TGdiPlusEnvironment : public ::testing::Environment {
 public:
  // GDI+ must be started before any Gdiplus::Bitmap is built. As a global environment this runs
  // once, before the first test.
  void SetUp() override {
    Gdiplus::GdiplusStartupInput input;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&FToken, &input, nullptr), Gdiplus::Ok);
  }
  // The token from startup is what shutdown needs.
  void TearDown() override { Gdiplus::GdiplusShutdown(FToken); }

 private:
  ULONG_PTR FToken = 0;
};
// Initialising a namespace-scope constant registers the environment before main runs. Google Test
// takes ownership of the object. The variable itself is never read.
[[maybe_unused]] ::testing::Environment* const kGdiPlus =
    ::testing::AddGlobalTestEnvironment(new TGdiPlusEnvironment);

// Deleter for unique_ptr that drops the COM reference instead of calling delete.
struct TStreamRelease {
  void operator()(IStream* S) const { S->Release(); }
};

// GDI+'s decode of the bytes as straight 0xAARRGGBB pixels; empty when it cannot read them.
std::vector<uint32_t> GdiPlusPixels(const std::string& Png, int& Width, int& Height) {
  // CreateStreamOnHGlobal needs movable global memory.
  HGLOBAL mem = ::GlobalAlloc(GMEM_MOVEABLE, Png.size());
  std::memcpy(::GlobalLock(mem), Png.data(), Png.size());
  ::GlobalUnlock(mem);
  IStream* raw = nullptr;
  // With TRUE the stream frees the memory on its last release, so only this failure path frees it
  // by hand.
  if (FAILED(::CreateStreamOnHGlobal(mem, TRUE, &raw))) {
    ::GlobalFree(mem);
    return {};
  }
  std::unique_ptr<IStream, TStreamRelease> stream(raw);
  // Declared after the stream, the bitmap is destroyed first, so the stream outlives every read
  // the bitmap makes from it.
  Gdiplus::Bitmap bitmap(stream.get());
  if (bitmap.GetLastStatus() != Gdiplus::Ok) return {};
  // Width and Height are written only once GDI+ has opened the data.
  Width = static_cast<int>(bitmap.GetWidth());
  Height = static_cast<int>(bitmap.GetHeight());
  std::vector<uint32_t> pixels(size_t(Width) * Height);
  Gdiplus::Rect rect(0, 0, Width, Height);
  Gdiplus::BitmapData data{};
  data.Width = Width;
  data.Height = Height;
  // Stride Width * 4 describes the tightly packed vector, 4 bytes per pixel with no row padding.
  data.Stride = Width * 4;
  // PixelFormat32bppARGB is the non-premultiplied format, so values compare directly with
  // TPngImage's straight 0xAARRGGBB pixels.
  data.PixelFormat = PixelFormat32bppARGB;
  data.Scan0 = pixels.data();
  // ImageLockModeUserInputBuf makes GDI+ convert into the caller's buffer named by Scan0, here the
  // vector itself.
  if (bitmap.LockBits(&rect, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf, PixelFormat32bppARGB,
                      &data) != Gdiplus::Ok)
    return {};
  // Unlocking ends the lock. The converted pixels already sit in the vector.
  bitmap.UnlockBits(&data);
  return pixels;
}

// ---- The test suite ---------------------------------------------------------------------

TEST(PngSuite, EveryValidFileDecodesAsGdiPlusDecodesIt) {
  auto files = SuiteFiles();
  // A floor on the file count, so that a wrong or empty suite directory fails instead of passing
  // over zero files.
  ASSERT_GE(files.size(), 60u) << "suite not found in " << ToUtf8(kSuiteDir);
  for (const auto& path : files) {
    SCOPED_TRACE(path.filename().string());
    std::string bytes = ReadFile(path);
    if (IsInvalidSample(path)) {
      // Any file marked invalid only has to fail with EInvalidGraphic. LoadError returns "" only
      // when the load succeeds.
      EXPECT_NE(LoadError(bytes), "");
      continue;
    }
    TPngImage png;
    // ASSERT stops the whole test at the first file that throws, since comparing pixels after a
    // failed load would mean nothing.
    ASSERT_NO_THROW(Load(png, bytes));
    int w = 0, h = 0;
    std::vector<uint32_t> reference = GdiPlusPixels(bytes, w, h);
    ASSERT_FALSE(reference.empty()) << "GDI+ cannot read it";
    ASSERT_EQ(png.Width(), w);
    ASSERT_EQ(png.Height(), h);
    // SamePixels ignores the colour of fully transparent pixels, where the two decoders may
    // differ.
    EXPECT_TRUE(SamePixels(Pixels(png), reference, w));
  }
}

TEST(PngSuite, HandComputedPixels) {
  struct TCase {
    const wchar_t* File;
    int X, Y;
    uint32_t Pixel;
    TPNGTransparencyMode Mode;
  };
  const TCase cases[] = {
      // 1-bit grey, first rows ff ff ff fe / ff ff ff fc: white but for the last pixel(s).
      {L"basn0g01.png", 0, 0, 0xFFFFFFFF, ptmNone},
      {L"basn0g01.png", 31, 0, 0xFF000000, ptmNone},
      {L"basn0g01.png", 30, 1, 0xFF000000, ptmNone},
      // 2-bit grey, first row 00 55 aa ff: runs of four samples 0, 1, 2, 3 -> 0, 85, 170, 255.
      {L"basn0g02.png", 3, 0, 0xFF000000, ptmNone},
      {L"basn0g02.png", 4, 0, 0xFF555555, ptmNone},
      {L"basn0g02.png", 8, 0, 0xFFAAAAAA, ptmNone},
      {L"basn0g02.png", 15, 0, 0xFFFFFFFF, ptmNone},
      // 2-bit palette (00ff00, ff0000, ffff00, 0000ff), first row ff 55 aa 00: indices 3, 1, 2, 0.
      {L"basn3p02.png", 0, 0, 0xFF0000FF, ptmNone},
      {L"basn3p02.png", 4, 0, 0xFFFF0000, ptmNone},
      {L"basn3p02.png", 8, 0, 0xFFFFFF00, ptmNone},
      {L"basn3p02.png", 12, 0, 0xFF00FF00, ptmNone},
      // Colour keys: 1-bit grey keyed on 0 with a black first row; 16-bit grey keyed on
      // ffff with a white first row; 16-bit RGB keyed on white.
      {L"ftbbn0g01.png", 0, 0, 0x00000000, ptmBit},
      {L"ftbwn0g16.png", 0, 0, 0x00FFFFFF, ptmBit},
      {L"ftbbn2c16.png", 0, 0, 0x00FFFFFF, ptmBit},
      // A palette whose tRNS holds only 0.
      {L"ftbbn3p08.png", 0, 0, 0x00FFFFFF, ptmBit},
      // Alpha channels. First rows under the Sub filter: RGBA ff 00 08 00, 00 00 00 08 and
      // grey-alpha ff 00, 00 08: the second pixels are ff 00 08 08 and ff 08.
      {L"basn6a08.png", 1, 0, 0x08FF0008, ptmPartial},
      {L"basn4a08.png", 1, 0, 0x08FFFFFF, ptmPartial},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(ToUtf8(c.File));
    TPngImage png;
    Load(png, Suite(c.File));
    EXPECT_EQ(png.TransparencyMode(), c.Mode);
    // Transparent() must agree with the mode: true for ptmBit and ptmPartial, false for ptmNone.
    EXPECT_EQ(png.Transparent(), c.Mode != ptmNone);
    EXPECT_EQ(png.Pixel(c.X, c.Y), c.Pixel) << std::hex << png.Pixel(c.X, c.Y);
  }
}

// The "i" files are the others interlaced (27 of the 30: three, despite the name, are not).
TEST(PngSuite, InterlacedFilesDecodeLikeTheirPlainTwins) {
  int interlacedCount = 0;
  for (const auto& path : SuiteFiles()) {
    std::wstring name = path.filename().wstring();
    // An interlaced file's plain twin has the same name without the leading 'i'. That twin is
    // loaded by Suite(name.substr(1)).
    if (name[0] != L'i') continue;
    SCOPED_TRACE(path.filename().string());
    TPngImage interlaced, plain;
    Load(interlaced, ReadFile(path));
    Load(plain, Suite(name.substr(1)));
    // Adds 1 for each file whose header really asks for interlacing.
    interlacedCount += interlaced.Interlaced();
    EXPECT_FALSE(plain.Interlaced());
    EXPECT_EQ(interlaced.TransparencyMode(), plain.TransparencyMode());
    // An exact comparison: even the colours of transparent pixels must match between the two
    // layouts.
    EXPECT_EQ(Pixels(interlaced), Pixels(plain));
  }
  EXPECT_EQ(interlacedCount, 27);
}

TEST(PngSuite, LoadsFromFileAndResource) {
  TPngImage fromFile, fromResource;
  fromFile.LoadFromFile(kSuiteDir + L"basn6a08.png");
  EXPECT_EQ(fromFile.Width(), 32);
  // GetModuleHandleW(nullptr) is the test executable itself, so the BASN6A08 resource must be
  // built into it.
  fromResource.LoadFromResourceName(::GetModuleHandleW(nullptr), L"BASN6A08");
  EXPECT_EQ(Pixels(fromResource), Pixels(fromFile));
  // A resource name that is missing must raise EInvalidGraphic like any bad data.
  EXPECT_THROW(fromResource.LoadFromResourceName(::GetModuleHandleW(nullptr), L"NO_SUCH_PNG"), EInvalidGraphic);
  EXPECT_EQ(Pixels(fromResource), Pixels(fromFile)) << "a failed load keeps the picture";
}

// ---- Hand-made data ---------------------------------------------------------------------

// Two rows of 8-bit grey, raw 100 110 200 / 120 60 10, under each filter.
TEST(PngDecode, EveryFilterType) {
  struct TCase {
    const char* Name;
    std::string Raw;
  };
  const TCase cases[] = {
      {"none", Bytes({0, 100, 110, 200, 0, 120, 60, 10})},
      {"sub", Bytes({1, 100, 10, 90, 1, 120, 196, 206})},
      {"up", Bytes({2, 100, 110, 200, 2, 20, 206, 66})},
      // (left + up) / 2: 50 -> 70, 115 -> 201, 130 -> 136; the first row sees zeros above.
      {"average", Bytes({3, 100, 60, 145, 3, 70, 201, 136})},
      // The Paeth predictor picks up (100), left (120) and up-left (110) in the second row.
      {"paeth", Bytes({4, 100, 10, 90, 4, 20, 196, 156})},
  };
  const uint8_t expected[2][3] = {{100, 110, 200}, {120, 60, 10}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TPngImage png;
    // Width 3 at 8-bit grey gives one byte per pixel, so each row of Raw is one filter byte
    // followed by 3 samples.
    Load(png, MakePng(3, 2, 8, KaPng::ctGrey, c.Raw));
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) {
        uint32_t g = expected[y][x];
        // A grey sample g is copied into red, green and blue, with alpha 255. For example, g = 110
        // gives 0xFF6E6E6E.
        EXPECT_EQ(png.Pixel(x, y), 0xFF000000 | g << 16 | g << 8 | g) << x << "," << y;
      }
  }
}

// The filters straight from their definition, byte by byte, to hold the pixel-wide paths to.
uint8_t ReferencePaeth(int a, int b, int c) {
  // Ties go first to a, then to b, as the PNG definition orders them. For example, a = 0, b = 0, c
  // = 5 gives p = -5, pa = pb = 5 and pc = 10, so the result is a.
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

void ReferenceUnfilter(uint8_t Filter, std::vector<uint8_t>& Row, const std::vector<uint8_t>& Prev, size_t Stride) {
  for (size_t i = 0; i < Row.size(); ++i) {
    // a is the byte Stride places back in the same row. It is already unfiltered, because the loop
    // writes in place in rising order. b is the byte above and c the byte above-left. Positions
    // before the first pixel count as 0.
    const int a = i >= Stride ? Row[i - Stride] : 0, b = Prev[i], c = i >= Stride ? Prev[i - Stride] : 0;
    // The average is taken on ints, so 255 + 255 = 510 halves to 255 without wrapping first. Type
    // 0, or any other value, predicts 0.
    const int predicted = Filter == 1 ? a : Filter == 2 ? b : Filter == 3 ? (a + b) / 2 : Filter == 4 ? ReferencePaeth(a, b, c) : 0;
    // The cast wraps the sum modulo 256. For example, 200 + 100 gives 44.
    Row[i] = static_cast<uint8_t>(Row[i] + predicted);
  }
}

// Every filter at every stride a picture can have, over rows drawn from a few values near
// the ends of the byte range, so that the Paeth distances tie and the sums wrap often.
TEST(PngDecode, FiltersMatchTheirDefinitionAtEveryStride) {
  // A fixed seed keeps the random rows the same on every run.
  std::mt19937 random(11);
  const uint8_t values[] = {0, 1, 2, 127, 128, 129, 253, 254, 255};
  std::uniform_int_distribution<size_t> pick(0, std::size(values) - 1);
  // These are the bytes per pixel PNG allows. 1 is 8-bit grey or palette and all lower depths. 2
  // is 16-bit grey or 8-bit grey-alpha. 3 is 8-bit RGB. 4 is 8-bit RGBA or 16-bit grey-alpha. 6 is
  // 16-bit RGB. 8 is 16-bit RGBA.
  for (size_t stride : {1, 2, 3, 4, 6, 8})
    for (uint8_t filter = 0; filter <= 4; ++filter)
      for (size_t pixels : {1, 2, 5, 33}) {
        SCOPED_TRACE(testing::Message() << "stride " << stride << ", filter " << int(filter) << ", " << pixels << " pixels");
        for (int round = 0; round < 20; ++round) {
          std::vector<uint8_t> prev(stride * pixels), row(stride * pixels);
          for (uint8_t& v : prev) v = values[pick(random)];
          for (uint8_t& v : row) v = values[pick(random)];
          std::vector<uint8_t> expected = row;
          ReferenceUnfilter(filter, expected, prev, stride);
          // UnfilterRow works in place on the row, given the previous unfiltered row, the row
          // length in bytes and the stride. It reports success for types 0 to 4.
          ASSERT_TRUE(KaPng::UnfilterRow(filter, row.data(), prev.data(), row.size(), stride));
          ASSERT_EQ(row, expected);
        }
      }
  uint8_t row[4] = {};
  // The same buffer serves as row and previous row. Only the rejected type matters here.
  EXPECT_FALSE(KaPng::UnfilterRow(5, row, row, 4, 4)) << "filter types end at 4";
}

// 3 x 2 pixels interlaced: passes 2, 3 and 5 are empty and carry no bytes at all.
TEST(PngDecode, InterlacedWithEmptyPasses) {
  std::string raw = Bytes({0, 10,             // pass 1: (0,0)
                           0, 30,             // pass 4: (2,0)
                           0, 20,             // pass 6: (1,0)
                           0, 40, 50, 60});   // pass 7: (0,1) (1,1) (2,1)
  TPngImage png;
  // Interlace method 1 is Adam7. In a 3 x 2 picture, pass 2 starts at column 4, and passes 3 and 5
  // start at row 2 or later, so they hold no pixels.
  Load(png, MakePng(3, 2, 8, KaPng::ctGrey, raw, "", 1));
  const uint32_t expected[6] = {10, 20, 30, 40, 50, 60};
  for (int i = 0; i < 6; ++i) {
    uint32_t g = expected[i];
    EXPECT_EQ(png.Pixel(i % 3, i / 3), 0xFF000000 | g << 16 | g << 8 | g) << i;
  }
  TPngImage one;
  // In a 1 x 1 picture only pass 1 has a pixel, so the data is a single row: filter byte and 3 RGB
  // bytes.
  Load(one, MakePng(1, 1, 8, KaPng::ctRGB, Bytes({0, 1, 2, 3}), "", 1));
  EXPECT_EQ(one.Pixel(0, 0), 0xFF010203u);
}

TEST(PngDecode, SixteenBitColourKeysCompareTheWholeSample) {
  // Grey key 1234: 12ff and 0034 share a byte with it but stay opaque.
  TPngImage grey;
  // The three samples are 1234, 12ff and 0034, each in two bytes after the one filter byte.
  Load(grey, MakePng(3, 1, 16, KaPng::ctGrey, Bytes({0, 0x12, 0x34, 0x12, 0xFF, 0x00, 0x34}),
                     Chunk("tRNS", Bytes({0x12, 0x34}))));
  EXPECT_EQ(grey.TransparencyMode(), ptmBit);
  EXPECT_EQ(grey.Pixel(0, 0) >> 24, 0u);
  // The 8-bit result keeps the high byte of the sample: 12ff gives 12, and 0034 gives 00.
  EXPECT_EQ(grey.Pixel(1, 0), 0xFF121212u);
  EXPECT_EQ(grey.Pixel(2, 0), 0xFF000000u);

  TPngImage rgb;
  // The first pixel equals the key in all six bytes. The second differs only in the low byte of
  // blue, so it stays opaque and shows the high bytes 01 03 05.
  Load(rgb, MakePng(2, 1, 16, KaPng::ctRGB,
                    Bytes({0, 1, 2, 3, 4, 5, 6, /**/ 1, 2, 3, 4, 5, 7}),
                    Chunk("tRNS", Bytes({1, 2, 3, 4, 5, 6}))));
  EXPECT_EQ(rgb.Pixel(0, 0) >> 24, 0u);
  EXPECT_EQ(rgb.Pixel(1, 0), 0xFF010305u);
}

TEST(PngDecode, TransparencyModes) {
  const std::string palette = Chunk("PLTE", Bytes({255, 0, 0, 0, 255, 0, 0, 0, 255}));
  const std::string indices = Bytes({0, 0, 1, 2});
  struct TCase {
    const char* Name;
    std::string Png;
    TPNGTransparencyMode Mode;
    uint32_t Pixel0;  // of the first pixel
  };
  // The mode follows the alpha values the picture can actually have, not the mere presence of
  // tRNS. A palette tRNS holding only 0 and 255 gives ptmBit, and one holding only 255 gives
  // ptmNone. An unmatched grey key still gives ptmBit. In the partial case, palette entries past
  // the tRNS data stay at 255.
  const TCase cases[] = {
      {"grey", MakePng(1, 1, 8, KaPng::ctGrey, Bytes({0, 7})), ptmNone, 0xFF070707},
      {"grey, key not used", MakePng(1, 1, 8, KaPng::ctGrey, Bytes({0, 7}), Chunk("tRNS", Bytes({0, 9}))), ptmBit,
       0xFF070707},
      {"rgb keyed", MakePng(1, 1, 8, KaPng::ctRGB, Bytes({0, 1, 2, 3}), Chunk("tRNS", Bytes({0, 1, 0, 2, 0, 3}))),
       ptmBit, 0x00010203},
      {"palette", MakePng(3, 1, 8, KaPng::ctPalette, indices, palette), ptmNone, 0xFFFF0000},
      {"palette 0/255", MakePng(3, 1, 8, KaPng::ctPalette, indices, palette + Chunk("tRNS", Bytes({0, 255}))), ptmBit,
       0x00FF0000},
      {"palette partial", MakePng(3, 1, 8, KaPng::ctPalette, indices, palette + Chunk("tRNS", Bytes({128}))),
       ptmPartial, 0x80FF0000},
      {"palette all 255", MakePng(3, 1, 8, KaPng::ctPalette, indices, palette + Chunk("tRNS", Bytes({255}))), ptmNone,
       0xFFFF0000},
      {"grey alpha", MakePng(1, 1, 8, KaPng::ctGreyAlpha, Bytes({0, 7, 255})), ptmPartial, 0xFF070707},
      {"rgba", MakePng(1, 1, 8, KaPng::ctRGBA, Bytes({0, 1, 2, 3, 4})), ptmPartial, 0x04010203},
      // Ancillary chunks that do not fit are left out, unknown ones skipped.
      {"grey, tRNS of wrong length", MakePng(1, 1, 8, KaPng::ctGrey, Bytes({0, 7}), Chunk("tRNS", Bytes({0, 7, 0}))),
       ptmNone, 0xFF070707},
      {"rgba, tRNS ignored", MakePng(1, 1, 8, KaPng::ctRGBA, Bytes({0, 1, 2, 3, 4}), Chunk("tRNS", Bytes({0, 1}))),
       ptmPartial, 0x04010203},
      {"unknown ancillary chunk", MakePng(1, 1, 8, KaPng::ctGrey, Bytes({0, 7}), Chunk("zzZz", "anything")), ptmNone,
       0xFF070707},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TPngImage png;
    ASSERT_NO_THROW(Load(png, c.Png));
    EXPECT_EQ(png.TransparencyMode(), c.Mode);
    EXPECT_EQ(png.Pixel(0, 0), c.Pixel0) << std::hex << png.Pixel(0, 0);
  }
}

TEST(PngDecode, ImageDataSplitOverChunksAndTrailingDataAreAccepted) {
  std::string raw = Bytes({0, 1, 2, 3, 0, 4, 5, 6});
  std::string z = Deflate(raw);
  std::string split = kSignature + Header(1, 2, 8, KaPng::ctRGB);
  // Every byte of the zlib stream goes into its own IDAT chunk, so the reader must join the
  // chunks' data into one stream.
  for (char c : z) split += Chunk("IDAT", std::string(1, c));
  split += Chunk("IEND", "");
  TPngImage png;
  // Bytes after IEND are not read, so they cannot make the load fail.
  ASSERT_NO_THROW(Load(png, split + "trailing bytes after IEND"));
  // Pixel (0, 1) comes from the second row of raw, bytes 4 5 6.
  EXPECT_EQ(png.Pixel(0, 1), 0xFF040506u);

  // More inflated data than the picture needs cannot change it.
  TPngImage longer;
  // 100 surplus bytes follow the two rows the 1 x 2 picture needs.
  ASSERT_NO_THROW(Load(longer, MakePng(1, 2, 8, KaPng::ctRGB, raw + std::string(100, '\7'))));
  EXPECT_EQ(Pixels(longer), Pixels(png));

  // A stream positioned inside other data reads up to IEND and leaves the rest.
  std::istringstream s("head" + split + "tail");
  // Skips the four "head" bytes. The loader must start at the current position, not at the start
  // of the stream.
  s.seekg(4);
  TPngImage positioned;
  positioned.LoadFromStream(s);
  // What is left after the load shows where reading stopped: directly after IEND's CRC.
  std::string rest(std::istreambuf_iterator<char>(s), {});
  EXPECT_EQ(rest, "tail");
}

TEST(PngDecode, MalformedDataFailsWithItsReason) {
  const std::string rgb = Bytes({0, 1, 2, 3});
  const std::string good = MakePng(1, 1, 8, KaPng::ctRGB, rgb);
  const std::string idat = Chunk("IDAT", Deflate(rgb));
  const std::string iend = Chunk("IEND", "");
  std::string badCrc = good;
  // good ends with the IDAT CRC and then the 12-byte IEND chunk, so size - 13 is the last byte of
  // that CRC.
  badCrc[good.size() - 12 - 1] ^= 1;  // last CRC byte of the IDAT
  std::string zlibCut = Deflate(rgb);
  // Cutting 5 bytes removes the 4-byte Adler-32 trailer and one byte of compressed data.
  zlibCut.resize(zlibCut.size() - 5);
  std::string adler = Deflate(rgb);
  // Flips a bit of the Adler-32 check value, which closes the zlib stream.
  adler.back() ^= 1;
  std::string hugeLength = kSignature + Header(1, 1, 8, 2);
  // PNG chunk lengths stop at 2^31 - 1, so 0x80000000 is out of range before any data would be
  // read.
  Put32(hugeLength, 0x80000000u);
  hugeLength += "IDAT";
  std::string longer = kSignature + Header(1, 1, 8, 2);
  Put32(longer, 1000000);  // promises far more than the stream holds
  longer += "IDAT" + std::string(10, '\0');

  struct TCase {
    const char* Name;
    std::string Png;
    const char* Reason;
  };
  // The huge sizes are worked out as follows. 65536 x 65536 is 2^32 pixels. 16000 x 16000 RGBA
  // needs 16000 * (1 + 64000) = 1,024,016,000 bytes of rows against a few compressed bytes. A 2 x
  // 1 RGB picture needs 7 bytes but gets 4.
  const TCase cases[] = {
      {"empty", "", "signature"},
      {"bad signature", "\x89PNG\r\n\x1a\x0b" + good.substr(8), "signature"},
      {"CRC", badCrc, "CRC mismatch in IDAT"},
      {"no IEND", good.substr(0, good.size() - 12), "truncated"},
      {"cut inside a chunk", good.substr(0, 40), "truncated"},
      {"length beyond 2^31", hugeLength, "out of range"},
      {"length beyond the data", longer, "truncated in chunk IDAT"},
      {"IHDR not first", kSignature + Chunk("gAMA", Bytes({0, 1, 0x86, 0xA0})) + Header(1, 1, 8, 2) + idat + iend,
       "first chunk"},
      {"two IHDR", kSignature + Header(1, 1, 8, 2) + Header(1, 1, 8, 2) + idat + iend, "more than one IHDR"},
      {"IHDR length", kSignature + Chunk("IHDR", std::string(12, '\1')) + idat + iend, "IHDR"},
      {"width 0", MakePng(0, 1, 8, 2, rgb), "invalid picture size"},
      {"depth 4 RGB", MakePng(1, 1, 4, 2, rgb), "bit depth 4"},
      {"colour type 5", MakePng(1, 1, 8, 5, rgb), "colour type 5"},
      {"interlace 2", MakePng(1, 1, 8, 2, rgb, "", 2), "interlace"},
      {"too many pixels", MakePng(65536, 65536, 1, 0, rgb), "too large"},
      {"size the data cannot fill", MakePng(16000, 16000, 8, 6, rgb), "far too short"},
      {"image data too short", MakePng(2, 1, 8, 2, rgb), "too short"},
      {"zlib stream cut", kSignature + Header(1, 1, 8, 2) + Chunk("IDAT", zlibCut) + iend, "ends early"},
      {"zlib check value", kSignature + Header(1, 1, 8, 2) + Chunk("IDAT", adler) + iend, "corrupt image data"},
      {"not zlib at all", kSignature + Header(1, 1, 8, 2) + Chunk("IDAT", "garbage!") + iend, "corrupt image data"},
      {"filter type 5", MakePng(1, 1, 8, 2, Bytes({5, 1, 2, 3})), "filter type 5"},
      {"no palette", MakePng(1, 1, 8, 3, Bytes({0, 0})), "no PLTE"},
      {"palette index", MakePng(1, 1, 8, 3, Bytes({0, 1}), Chunk("PLTE", Bytes({1, 2, 3}))), "palette index 1"},
      {"palette length", MakePng(1, 1, 8, 3, Bytes({0, 0}), Chunk("PLTE", Bytes({1, 2}))), "PLTE"},
      {"palette in grey", MakePng(1, 1, 8, 0, Bytes({0, 0}), Chunk("PLTE", Bytes({1, 2, 3}))), "PLTE"},
      {"IDAT apart", kSignature + Header(1, 1, 8, 2) + idat + Chunk("tEXt", "a") + idat + iend, "consecutive"},
      {"no IDAT", kSignature + Header(1, 1, 8, 2) + iend, "no image data"},
      {"unknown critical chunk", kSignature + Header(1, 1, 8, 2) + Chunk("ZZZZ", "") + idat + iend,
       "unknown critical chunk ZZZZ"},
      {"chunk type not letters", kSignature + Header(1, 1, 8, 2) + Chunk("1DAT", "") + idat + iend,
       "invalid chunk type"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::string error = LoadError(c.Png);
    // Every reason must come inside a message that carries the "PNG: " prefix. An empty message
    // means the data loaded.
    EXPECT_NE(error.find("PNG: "), std::string::npos) << "loaded without error";
    // Reasons are matched as substrings, so each case names only the telling part of the message.
    EXPECT_NE(error.find(c.Reason), std::string::npos) << error;
  }
}

TEST(PngDecode, FailedLoadKeepsThePicture) {
  TPngImage png;
  Load(png, Suite(L"basn6a08.png"));
  std::vector<uint32_t> before = Pixels(png);
  int changes = 0;
  // Counts change notifications, to prove the failed load below sends none.
  png.OnChange = [&](TObject*) { ++changes; };
  std::string broken = Suite(L"basn2c16.png");
  // Half of a valid file cuts it inside its chunks, so the load must throw.
  EXPECT_THROW(Load(png, broken.substr(0, broken.size() / 2)), EInvalidGraphic);
  EXPECT_EQ(changes, 0);
  // The mode is still the one of the RGBA picture loaded first.
  EXPECT_EQ(png.TransparencyMode(), ptmPartial);
  EXPECT_EQ(Pixels(png), before);
}

// Damaged copies of suite files: every one either loads or fails with a framework error;
// none crashes, hangs or reads past its data.
TEST(PngDecode, MutatedFilesLoadOrFailCleanly) {
  const wchar_t* files[] = {L"basn0g01.png", L"basn2c16.png", L"basn3p04.png", L"basn4a16.png",
                            L"ibasn6a08.png", L"ftbbn3p08.png", L"ftbwn0g16.png"};
  auto tryLoad = [](const std::string& Bytes) {
    TPngImage png;
    try {
      Load(png, Bytes);
      return true;
    } catch (const Exception&) {
      return false;
    }
  };
  for (const wchar_t* file : files) {
    SCOPED_TRACE(ToUtf8(file));
    const std::string original = Suite(file);
    // Every proper prefix must fail, from the empty string and the bare signature up to a file
    // missing only its last byte.
    for (size_t len = 0; len < original.size(); ++len)
      EXPECT_FALSE(tryLoad(original.substr(0, len))) << "truncated to " << len;
    int loaded = 0, resealedLoaded = 0;
    for (size_t pos = 8; pos < original.size(); ++pos) {
      std::string damaged = original;
      // Flips one bit per position, stepping the bit with pos % 8, so all eight bit positions get
      // damaged across the file.
      damaged[pos] = static_cast<char>(damaged[pos] ^ (1 << (pos % 8)));
      loaded += tryLoad(damaged);
      // With the CRCs made right again, the damage reaches the header checks, zlib and the
      // filters. Any exception that is not an Exception escapes and fails the test.
      resealedLoaded += tryLoad(Reseal(damaged));
    }
    EXPECT_EQ(loaded, 0) << "every flipped bit outside the signature breaks a CRC";
    EXPECT_GT(resealedLoaded, 0) << "some damage behind the CRCs is harmless";
  }
}

// ---- Writing ----------------------------------------------------------------------------

TEST(PngEncode, EverySuiteFileRoundTripsAndGdiPlusReadsTheOutput) {
  for (const auto& path : SuiteFiles()) {
    if (IsInvalidSample(path)) continue;
    SCOPED_TRACE(path.filename().string());
    TPngImage original, copy;
    Load(original, ReadFile(path));
    std::string saved = Save(original);
    ASSERT_NO_THROW(Load(copy, saved));
    EXPECT_EQ(copy.Width(), original.Width());
    EXPECT_EQ(copy.Height(), original.Height());
    EXPECT_EQ(Pixels(copy), Pixels(original));
    // The encoder writes only RGB, or RGBA when the picture is transparent, whatever the source's
    // colour type and depth.
    EXPECT_EQ(copy.ColorType(), original.Transparent() ? KaPng::ctRGBA : KaPng::ctRGB);
    EXPECT_EQ(copy.Transparent(), original.Transparent());
    int w = 0, h = 0;
    // GDI+ must read the written bytes, and its pixels must match by SamePixels, since transparent
    // colours may differ.
    EXPECT_TRUE(SamePixels(GdiPlusPixels(saved, w, h), Pixels(original), original.Width()));
  }
}

TEST(PngEncode, LargePictureSpansSeveralDataChunks) {
  TPngImage png;
  png.SetSize(300, 200);
  uint32_t seed = 1;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x) {
      // A linear congruential step. Each pixel takes all 32 bits, alpha included.
      seed = seed * 1103515245 + 12345;  // noise: nothing to compress
      png.SetPixel(x, y, seed);
    }
  std::string saved = Save(png);
  size_t chunks = 0;
  for (size_t at = saved.find("IDAT"); at != std::string::npos; at = saved.find("IDAT", at + 4)) ++chunks;
  // Data that does not compress must be spread over several IDAT chunks, and the round trip must
  // join them again.
  EXPECT_GE(chunks, 3u);
  TPngImage copy;
  Load(copy, saved);
  EXPECT_EQ(Pixels(copy), Pixels(png));
  // A temporary from make_unique gives the non-const lvalue that Save's reference parameter needs.
  EXPECT_EQ(Save(*std::make_unique<TPngImage>()), "") << "an empty picture writes nothing";
}

// ---- Pixels, bitmaps, drawing -----------------------------------------------------------

TEST(PngImage, SetSizeAndPixels) {
  TPngImage png;
  EXPECT_TRUE(png.Empty());
  int changes = 0;
  png.OnChange = [&](TObject*) { ++changes; };
  // A fresh size starts with every pixel 0, fully transparent, and so reports ptmPartial.
  png.SetSize(3, 2);
  EXPECT_FALSE(png.Empty());
  EXPECT_EQ(png.TransparencyMode(), ptmPartial);
  EXPECT_EQ(png.Pixel(2, 1), 0u);
  // The first call changes the pixel and the second stores the same value again. Together with
  // SetSize that makes 2 notifications.
  png.SetPixel(2, 1, 0x80102030);
  png.SetPixel(2, 1, 0x80102030);
  EXPECT_EQ(png.Pixel(2, 1), 0x80102030u);
  EXPECT_EQ(changes, 2) << "an unchanged pixel notifies nobody";
  // Column 3 lies outside a picture 3 wide. Negative coordinates are rejected too.
  EXPECT_THROW(png.Pixel(3, 0), EInvalidGraphicOperation);
  EXPECT_THROW(png.SetPixel(0, -1, 0), EInvalidGraphicOperation);

  Load(png, Suite(L"basn2c08.png"));
  EXPECT_EQ(png.TransparencyMode(), ptmNone);
  png.SetPixel(0, 0, 0x40FFFFFF);
  EXPECT_EQ(png.TransparencyMode(), ptmPartial) << "a translucent pixel brings an alpha channel";
  // A width of 0 empties the picture whatever height is asked for, and both sizes then read 0.
  png.SetSize(0, 5);
  EXPECT_TRUE(png.Empty());
  EXPECT_EQ(png.Width(), 0);
  EXPECT_EQ(png.Height(), 0);
}

// Byte address of a pixel in a scan line: 3 bytes per pixel for pf24bit, 4 for any other format.
// Bytes run blue, green, red, then alpha.
uint8_t* Px(TBitmap& B, int X, int Y) {
  return static_cast<uint8_t*>(B.ScanLine(Y)) + X * (B.PixelFormat() == pf24bit ? 3 : 4);
}

TEST(PngImage, AssignToBitmap) {
  struct TCase {
    const wchar_t* File;
    TPixelFormat Format;
  };
  // Pictures with any transparency become 32-bit bitmaps, and the opaque RGB one becomes 24-bit.
  const TCase cases[] = {{L"basn6a08.png", pf32bit}, {L"ftbbn0g01.png", pf32bit}, {L"basn2c08.png", pf24bit}};
  for (const TCase& c : cases)
    for (TAlphaFormat before : {afIgnored, afPremultiplied}) {
      SCOPED_TRACE(ToUtf8(c.File));
      TPngImage png;
      Load(png, Suite(c.File));
      TBitmap bitmap(5, 5);
      // Starting in the other format and at another size proves that Assign sets both.
      bitmap.SetPixelFormat(c.Format == pf24bit ? pf32bit : pf24bit);
      bitmap.SetAlphaFormat(before);
      bitmap.Assign(&png);
      ASSERT_EQ(bitmap.PixelFormat(), c.Format);
      ASSERT_EQ(bitmap.Width(), png.Width());
      ASSERT_EQ(bitmap.Height(), png.Height());
      EXPECT_EQ(bitmap.AlphaFormat(), before) << "the caller switches the alpha format";
      for (int y = 0; y < png.Height(); ++y)
        for (int x = 0; x < png.Width(); ++x) {
          uint32_t p = png.Pixel(x, y);
          const uint8_t* b = Px(bitmap, x, y);
          uint32_t got = uint32_t(b[2]) << 16 | uint32_t(b[1]) << 8 | b[0];
          // A 24-bit bitmap carries no alpha, so its pixels count as opaque. 32-bit pixels must
          // keep the colour unmultiplied, even where alpha is 0.
          got |= c.Format == pf32bit ? uint32_t(b[3]) << 24 : 0xFF000000u;
          ASSERT_EQ(got, p) << x << "," << y;
        }
    }
  TBitmap bitmap(4, 4);
  TPngImage empty;
  // Assigning an empty picture leaves the bitmap empty.
  bitmap.Assign(&empty);
  EXPECT_TRUE(bitmap.Empty());
}

TEST(PngImage, AssignFromBitmapAndPicture) {
  struct TCase {
    TPixelFormat Format;
    TAlphaFormat Alpha;
    uint32_t Expected;  // of a pixel stored as B 40, G 80, R 120, A 128
    TPNGTransparencyMode Mode;
  };
  const TCase cases[] = {
      {pf32bit, afDefined, 0x80785028, ptmPartial},
      // Each colour * 255 / 128, rounded: 239.06, 159.38, 79.69.
      {pf32bit, afPremultiplied, 0x80EF9F50, ptmPartial},
      {pf32bit, afIgnored, 0xFF785028, ptmNone},
      {pf24bit, afIgnored, 0xFF785028, ptmNone},
  };
  for (const TCase& c : cases) {
    TBitmap bitmap;
    bitmap.SetPixelFormat(c.Format);
    bitmap.SetSize(2, 3);
    // Only pixel (1, 2) is written, at B 40, G 80, R 120, with alpha 128 when there are 4 bytes.
    uint8_t* p = Px(bitmap, 1, 2);
    p[0] = 40, p[1] = 80, p[2] = 120;
    if (c.Format == pf32bit) p[3] = 128;
    if (c.Alpha != afIgnored) {
      // Setting the format would convert the pixel; only the label is wanted here.
      TBitmap labelled;
      // The copy keeps the bytes as written, so that they can be put back after the format change
      // below alters them.
      labelled.Assign(&bitmap);
      bitmap.SetAlphaFormat(c.Alpha);
      std::memcpy(Px(bitmap, 1, 2), Px(labelled, 1, 2), 4);
    }
    TPngImage png;
    png.Assign(&bitmap);
    EXPECT_EQ(png.Width(), 2);
    EXPECT_EQ(png.Height(), 3);
    EXPECT_EQ(png.TransparencyMode(), c.Mode);
    EXPECT_EQ(png.Pixel(1, 2), c.Expected) << std::hex << png.Pixel(1, 2);
  }

  TPngImage source;
  Load(source, Suite(L"basn3p04.png"));
  TPicture picture;
  picture.SetGraphic(&source);
  auto* held = dynamic_cast<TPngImage*>(picture.Graphic());
  ASSERT_NE(held, nullptr);
  source.SetPixel(0, 0, 0x12345678);
  EXPECT_NE(held->Pixel(0, 0), 0x12345678u) << "a deep copy";
  EXPECT_EQ(held->ColorType(), KaPng::ctPalette);
  EXPECT_EQ(held->BitDepth(), 4);
  // Assigning nullptr empties the picture.
  held->Assign(nullptr);
  EXPECT_TRUE(held->Empty());
}

TEST(PngImage, DrawBlendsTransparentAndCopiesOpaquePictures) {
  TPngImage translucent;
  // Every pixel starts fully transparent, so the bottom row of the picture stays clear.
  translucent.SetSize(2, 2);
  translucent.SetPixel(0, 0, 0x80FF0000);  // half red
  translucent.SetPixel(1, 0, 0xFF0000FF);  // blue
  TBitmap target(4, 4);
  target.Canvas()->Brush()->SetColor(clWhite);
  target.Canvas()->FillRect(Rect(0, 0, 4, 4));
  // Scaling 2 x 2 to 4 x 4 gives each picture pixel a 2 x 2 block. Target (1, 1) is picture (0,
  // 0), (3, 0) is picture (1, 0), and (2, 3) is picture (1, 1).
  target.Canvas()->StretchDraw(Rect(0, 0, 4, 4), &translucent);
  // A tolerance of 1 per channel allows for rounding in the blend. Half red over white gives about
  // 255, 127, 127.
  auto close = [](TColor c, int r, int g, int b) {
    return std::abs(GetRValue(c) - r) <= 1 && std::abs(GetGValue(c) - g) <= 1 && std::abs(GetBValue(c) - b) <= 1;
  };
  EXPECT_TRUE(close(target.Canvas()->Pixel(1, 1), 255, 127, 127)) << std::hex << target.Canvas()->Pixel(1, 1);
  EXPECT_TRUE(close(target.Canvas()->Pixel(3, 0), 0, 0, 255));
  EXPECT_TRUE(close(target.Canvas()->Pixel(2, 3), 255, 255, 255)) << "transparent pixels leave the background";

  TPngImage opaque;
  Load(opaque, MakePng(2, 1, 8, KaPng::ctRGB, Bytes({0, 10, 20, 30, 40, 50, 60})));
  // Scaling 2 x 1 to 4 x 2 covers rows 0 and 1 only. Picture pixel 0 fills columns 0 and 1, and
  // pixel 1 fills columns 2 and 3.
  target.Canvas()->StretchDraw(Rect(0, 0, 4, 2), &opaque);
  EXPECT_EQ(target.Canvas()->Pixel(1, 1), RGBColor(10, 20, 30));
  EXPECT_EQ(target.Canvas()->Pixel(2, 0), RGBColor(40, 50, 60));
  // Drawn unscaled at (2, 2), the picture covers only row 2. Row 3 keeps the white from the first
  // drawing, whose bottom row was transparent.
  target.Canvas()->Draw(2, 2, &opaque);
  EXPECT_EQ(target.Canvas()->Pixel(3, 2), RGBColor(40, 50, 60));
  EXPECT_EQ(target.Canvas()->Pixel(3, 3), RGBColor(255, 255, 255));
}

TEST(PngImage, RepeatedDrawingLeaksNoGdiObjects) {
  TPngImage translucent, opaque;
  Load(translucent, Suite(L"basn6a08.png"));
  Load(opaque, Suite(L"basn2c08.png"));
  TBitmap target(64, 64);
  // Drawing once before counting means objects the canvas makes once and keeps are not charged to
  // the loop.
  target.Canvas()->StretchDraw(Rect(0, 0, 64, 64), &translucent);  // the canvas's own handles
  int before = GdiObjectCount();
  for (int i = 0; i < 40; ++i) {
    target.Canvas()->StretchDraw(Rect(0, 0, 64, 64), &translucent);
    target.Canvas()->StretchDraw(Rect(0, 0, 50, 20), &opaque);
    target.Canvas()->Draw(3, 3, &opaque);
  }
  // Forty rounds of blended, stretched and plain drawing must leave the count of GDI objects where
  // it started.
  EXPECT_EQ(GdiObjectCount(), before);
}

}  // namespace
