#include "framework/PngFilters.h"

#include <emmintrin.h>

#include <cstring>

// Sub, Average and Paeth depend on the pixel just unfiltered to the left, so they cannot run
// across a row in wide steps; what does go faster is one whole pixel per step, its channels
// side by side in one register. That covers the 8-bit RGB and RGBA rows almost every real
// picture has; other strides take the byte loops.

namespace KaPng {
namespace {

template <size_t Bpp>
inline __m128i LoadPixel(const uint8_t* P) {
  int v = 0;
  std::memcpy(&v, P, Bpp);
  return _mm_cvtsi32_si128(v);
}

template <size_t Bpp>
inline void StorePixel(uint8_t* P, __m128i V) {
  const int v = _mm_cvtsi128_si32(V);
  std::memcpy(P, &v, Bpp);
}

void UnfilterUp(uint8_t* Row, const uint8_t* Prev, size_t Count) {
  size_t i = 0;
  for (; i + 16 <= Count; i += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Row + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Prev + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Row + i), _mm_add_epi8(x, b));
  }
  for (; i < Count; ++i) Row[i] = uint8_t(Row[i] + Prev[i]);
}

template <size_t Bpp>
void UnfilterSubPixels(uint8_t* Row, size_t Count) {
  __m128i a = _mm_setzero_si128();
  for (size_t i = 0; i + Bpp <= Count; i += Bpp) {
    a = _mm_add_epi8(LoadPixel<Bpp>(Row + i), a);
    StorePixel<Bpp>(Row + i, a);
  }
}

// floor((a + b) / 2) per byte: the rounding-up average less the bit it rounded up by.
template <size_t Bpp>
void UnfilterAveragePixels(uint8_t* Row, const uint8_t* Prev, size_t Count) {
  const __m128i one = _mm_set1_epi8(1);
  __m128i a = _mm_setzero_si128();
  for (size_t i = 0; i + Bpp <= Count; i += Bpp) {
    const __m128i b = LoadPixel<Bpp>(Prev + i);
    const __m128i average = _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), one));
    a = _mm_add_epi8(LoadPixel<Bpp>(Row + i), average);
    StorePixel<Bpp>(Row + i, a);
  }
}

inline __m128i Abs16(__m128i V) { return _mm_max_epi16(V, _mm_sub_epi16(_mm_setzero_si128(), V)); }
inline __m128i Select(__m128i Mask, __m128i IfSet, __m128i Otherwise) {
  return _mm_or_si128(_mm_and_si128(Mask, IfSet), _mm_andnot_si128(Mask, Otherwise));
}

// Paeth in 16-bit lanes: with p = a + b - c the distances are |b - c|, |a - c| and
// |a + b - 2c|; the nearest of a, b, c wins, ties in that order.
template <size_t Bpp>
void UnfilterPaethPixels(uint8_t* Row, const uint8_t* Prev, size_t Count) {
  const __m128i zero = _mm_setzero_si128();
  __m128i a = zero, c = zero;
  for (size_t i = 0; i + Bpp <= Count; i += Bpp) {
    const __m128i b = _mm_unpacklo_epi8(LoadPixel<Bpp>(Prev + i), zero);
    const __m128i toA = _mm_sub_epi16(b, c), toB = _mm_sub_epi16(a, c);
    const __m128i pa = Abs16(toA), pb = Abs16(toB), pc = Abs16(_mm_add_epi16(toA, toB));
    const __m128i smallest = _mm_min_epi16(pc, _mm_min_epi16(pa, pb));
    const __m128i nearest = Select(_mm_cmpeq_epi16(pa, smallest), a, Select(_mm_cmpeq_epi16(pb, smallest), b, c));
    const __m128i result = _mm_add_epi8(LoadPixel<Bpp>(Row + i), _mm_packus_epi16(nearest, nearest));
    StorePixel<Bpp>(Row + i, result);
    a = _mm_unpacklo_epi8(result, zero);
    c = b;
  }
}

// The byte loops, for any stride. The first pixel has nothing to its left (zeros).
void UnfilterSubBytes(uint8_t* Row, size_t Count, size_t Stride) {
  for (size_t i = Stride; i < Count; ++i) Row[i] = uint8_t(Row[i] + Row[i - Stride]);
}

void UnfilterAverageBytes(uint8_t* Row, const uint8_t* Prev, size_t Count, size_t Stride) {
  size_t i = 0;
  for (; i < Stride && i < Count; ++i) Row[i] = uint8_t(Row[i] + (Prev[i] >> 1));
  for (; i < Count; ++i) Row[i] = uint8_t(Row[i] + ((Row[i - Stride] + Prev[i]) >> 1));
}

void UnfilterPaethBytes(uint8_t* Row, const uint8_t* Prev, size_t Count, size_t Stride) {
  size_t i = 0;
  for (; i < Stride && i < Count; ++i) Row[i] = uint8_t(Row[i] + Prev[i]);
  for (; i < Count; ++i) Row[i] = uint8_t(Row[i] + PaethPredictor(Row[i - Stride], Prev[i], Prev[i - Stride]));
}

}  // namespace

bool UnfilterRow(uint8_t Filter, uint8_t* Row, const uint8_t* Prev, size_t Count, size_t Stride) {
  switch (Filter) {
    case 0: return true;
    case 1:
      if (Stride == 4) UnfilterSubPixels<4>(Row, Count);
      else if (Stride == 3) UnfilterSubPixels<3>(Row, Count);
      else UnfilterSubBytes(Row, Count, Stride);
      return true;
    case 2: UnfilterUp(Row, Prev, Count); return true;
    case 3:
      if (Stride == 4) UnfilterAveragePixels<4>(Row, Prev, Count);
      else if (Stride == 3) UnfilterAveragePixels<3>(Row, Prev, Count);
      else UnfilterAverageBytes(Row, Prev, Count, Stride);
      return true;
    case 4:
      if (Stride == 4) UnfilterPaethPixels<4>(Row, Prev, Count);
      else if (Stride == 3) UnfilterPaethPixels<3>(Row, Prev, Count);
      else UnfilterPaethBytes(Row, Prev, Count, Stride);
      return true;
    default: return false;
  }
}

}  // namespace KaPng
