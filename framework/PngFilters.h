// Undoing PNG's per-row filters: the decoder's innermost loop, kept apart because its fast
// paths need SSE2 code generation, which the 32-bit build enables for this file only.
#pragma once

#include <cstddef>
#include <cstdint>

namespace KaPng {

// The Paeth predictor of the left (a), upper (b) and upper-left (c) bytes: whichever is
// nearest to a + b - c, ties going to a, then b.
inline uint8_t PaethPredictor(int a, int b, int c) {
  const int pa = b > c ? b - c : c - b, pb = a > c ? a - c : c - a;
  const int sum = a + b - 2 * c, pc = sum < 0 ? -sum : sum;
  if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
  return static_cast<uint8_t>(pb <= pc ? b : c);
}

// Undoes the filter of one row of Count bytes in place. Prev is the unfiltered row above
// (zeros for the first row of a pass); Stride is the byte distance to the same byte of the
// pixel to the left (at least 1). False for a filter type PNG does not define.
bool UnfilterRow(uint8_t Filter, uint8_t* Row, const uint8_t* Prev, size_t Count, size_t Stride);

}  // namespace KaPng
