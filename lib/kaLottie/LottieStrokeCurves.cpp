// Curves stroked along their offset curves. The reference players do not offset a finely
// flattened centre line: they follow each side of a cubic with quadratic pieces, split in
// halves of the curve's parameter (and first at its inflections) until a piece's middle
// lies within a quarter pixel of the true offset. A quadratic through the ends of an arc,
// tangent to it there, bulges outward by up to that quarter pixel, so their thin strokes
// sit measurably off the exact curve; at 1.7 pixels wide that is the difference between
// covering a pixel and not. Their scan converter then cuts each quadratic into a power of
// two of straight steps with every end on a quarter row; so do we.
//
// Where a pen is wider than the loop it goes round, the inner offset turns inside out;
// such contours, and curves with cusps, keep the union of pieces (LottieStroke.cpp).
#include <algorithm>
#include <cmath>

#include "lib/kaLottie/LottieRaster.h"
#include "lib/kaLottie/LottieRenderInternal.h"

namespace kaLottie::render {

namespace {

// Halvings of a curve's parameter range at most; beyond, the piece is taken straight.
constexpr int kMaxDepth = 12;
// Points per cubic at which it is checked for a cusp and its bend measured.
constexpr int kBendSamples = 32;

double Length(TPointD A) { return std::sqrt(A.X * A.X + A.Y * A.Y); }

TPointD CubicAt(const TPointD* P, double T) {
  const double u = 1 - T;
  const double a = u * u * u, b = 3 * u * u * T, c = 3 * u * T * T, d = T * T * T;
  return {a * P[0].X + b * P[1].X + c * P[2].X + d * P[3].X, a * P[0].Y + b * P[1].Y + c * P[2].Y + d * P[3].Y};
}

// A third of the derivative.
TPointD CubicSlope(const TPointD* P, double T) {
  const double u = 1 - T;
  const TPointD a = Minus(P[1], P[0]), b = Minus(P[2], P[1]), c = Minus(P[3], P[2]);
  return Plus(Plus(Times(a, u * u), Times(b, 2 * u * T)), Times(c, T * T));
}

// The cubic's control points lie on its chord, in order: a straight segment.
bool Straight(const TPointD* P, double Tolerance) {
  const TPointD chord = Minus(P[3], P[0]);
  const double len2 = Dot(chord, chord);
  if (!(len2 > 0)) return false;
  for (int k = 1; k <= 2; ++k) {
    const TPointD p = Minus(P[k], P[0]);
    const double along = Dot(p, chord), across = Cross(p, chord);
    if (along < 0 || along > len2 || across * across > Tolerance * Tolerance * len2) return false;
  }
  return true;
}

// The direction a segment leaves its start in (End: reaches its end in); zero when the
// segment has no length.
TPointD EndDirection(const TPointD* P, bool End) {
  const TPointD from = End ? P[3] : P[0];
  for (int k = 1; k <= 3; ++k) {
    const TPointD q = End ? P[3 - k] : P[k];
    if (!(q == from)) return End ? Minus(from, q) : Minus(q, from);
  }
  return {};
}

// The real roots of a t^2 + b t + c, with a taken as zero where it is negligible; returns how
// many (a double root once).
int QuadraticRoots(double a, double b, double c, double* Roots) {
  if (std::fabs(a) <= 1e-12 * (std::fabs(b) + std::fabs(c))) {
    if (b == 0) return 0;
    Roots[0] = -c / b;
    return 1;
  }
  const double disc = b * b - 4 * a * c;
  if (disc < 0) return 0;
  // The root that loses no precision first, the other from their product.
  const double q = -(b + std::copysign(std::sqrt(disc), b)) / 2;
  if (q == 0) {
    Roots[0] = 0;
    return 1;
  }
  Roots[0] = q / a;
  Roots[1] = c / q;
  return disc > 0 ? 2 : 1;
}

// The parameters in (0, 1) where the cubic's bend changes sides; returns how many.
int Inflections(const TPointD* P, double* T) {
  const TPointD a = Minus(P[1], P[0]), b = Plus(Minus(P[2], Times(P[1], 2)), P[0]);
  const TPointD c = Plus(Minus(P[3], P[0]), Times(Minus(P[1], P[2]), 3));
  double roots[2];
  const int n = QuadraticRoots(Cross(b, c), Cross(a, c), Cross(a, b), roots);
  int count = 0;
  for (int i = 0; i < n; ++i)
    if (roots[i] > 0 && roots[i] < 1 && std::isfinite(roots[i])) T[count++] = roots[i];
  if (count == 2 && T[0] > T[1]) std::swap(T[0], T[1]);
  if (count == 2 && T[0] == T[1]) count = 1;
  return count;
}

// The parameters in [0, 1] where the quadratic Q crosses the line through Point along Dir;
// returns how many.
int QuadCrossings(const TPointD* Q, TPointD Point, TPointD Dir, double* T) {
  double r[3];
  for (int k = 0; k < 3; ++k) r[k] = Cross(Dir, Minus(Q[k], Point));
  double roots[2];
  const int n = QuadraticRoots(r[0] - 2 * r[1] + r[2], 2 * (r[1] - r[0]), r[0], roots);
  int count = 0;
  for (int i = 0; i < n; ++i)
    if (roots[i] >= 0 && roots[i] <= 1) T[count++] = roots[i];
  return count;
}

TPointD QuadAt(const TPointD* Q, double T) {
  const double u = 1 - T;
  return Plus(Plus(Times(Q[0], u * u), Times(Q[1], 2 * u * T)), Times(Q[2], T * T));
}

}  // namespace

// True when no curve of Path stops dead on its way (a cusp), where its offsets would jump
// from one side to the other.
bool TStroker::CurvesFit(const TPath& Path) const {
  for (const TContour& c : Path)
    for (size_t s = 0; s < c.SegmentCount(); ++s) {
      const TPointD* p = &c.Points[3 * s];
      if (Straight(p, FFine) || (p[0] == p[1] && p[1] == p[2] && p[2] == p[3])) continue;
      const double size = Length(Minus(p[1], p[0])) + Length(Minus(p[2], p[1])) + Length(Minus(p[3], p[2]));
      // The ends may stop (a handle on its point): RayAt looks past them.
      for (int k = 1; k < kBendSamples; ++k)
        if (!(Length(CubicSlope(p, double(k) / kBendSamples)) > 1e-6 * size)) return false;
    }
  return true;
}

void TStroker::CurvePath(const TPath& Path) {
  for (const TContour& c : Path) {
    if (FRaster->Full()) return;
    if (!CollectSegments(c) || CurveContour()) continue;
    // A ring whose inner offset turns inside out (a pen wider than the loop it goes round):
    // the union of pieces instead.
    FOne.assign(1, c);
    FlattenPath(FOne, FFine, FFlat);
    for (const TPolylines::TLine& line : FFlat.Lines)
      if (Prepare(FFlat, line)) Line();
  }
}

// True when an offset of the contour runs backward more than forward: a pen wider than the
// loop it goes round, whose inner offset turns inside out and would leave a hole where the
// stroke covers all. Folds here and there (a tight bend) do no such harm.
bool TStroker::InsideOut() const {
  double plus = 0, minus = 0;
  for (size_t s = 0; s < FCurves.size() / 4; ++s) {
    const TPointD* p = &FCurves[4 * s];
    const TPointD a = Minus(p[1], p[0]), b = Minus(p[2], p[1]), c = Minus(p[3], p[2]);
    for (int k = 0; k < kBendSamples; ++k) {
      const double t = (k + 0.5) / kBendSamples;
      const TPointD d = CubicSlope(p, t), dd = Plus(Times(Minus(b, a), 1 - t), Times(Minus(c, b), t));
      // Along the offset at h, the length grows by |d| (1 -+ h k), k = 2 (d x dd) / (3 |d|^3).
      const double speed = Length(d);
      if (!(speed > 0)) continue;
      const double turn = 2 * FHalf * Cross(d, dd) / (3 * speed * speed);
      plus += speed - turn;
      minus += speed + turn;
    }
  }
  return !(plus > 0 && minus > 0);
}

// The contour's segments that have length, its implied closing line made explicit.
bool TStroker::CollectSegments(const TContour& C) {
  FCurves.clear();
  const size_t n = C.SegmentCount();
  for (size_t s = 0; s < n; ++s) {
    const TPointD* p = &C.Points[3 * s];
    if (p[0] == p[1] && p[1] == p[2] && p[2] == p[3]) continue;
    FCurves.insert(FCurves.end(), p, p + 4);
  }
  if (n > 0 && C.Closed && !(C.Points.back() == C.Points.front())) {
    const TPointD a = C.Points.back(), b = C.Points.front();
    FCurves.insert(FCurves.end(), {a, a, b, b});
  }
  const size_t count = FCurves.size() / 4;
  if (count == 0) return false;
  FCurveClosed = C.Closed;
  FRunsOn.assign(count, 0);
  for (size_t s = 0; s < count; ++s) {
    if (!FCurveClosed && s + 1 == count) break;
    const TPointD a = EndDirection(&FCurves[4 * s], true), b = EndDirection(&FCurves[4 * ((s + 1) % count)], false);
    const double cross = Cross(a, b), dot = Dot(a, b);
    FRunsOn[s] = dot > 0 && std::fabs(cross) <= 1e-9 * dot ? 1 : 0;
  }
  return true;
}

bool TStroker::CurveContour() {
  if (InsideOut()) return false;
  const size_t n = FCurves.size() / 4;
  size_t start = 0;
  if (FCurveClosed) {
    // From just after a corner; a contour without one is a ring.
    while (start < n && FRunsOn[(start + n - 1) % n]) ++start;
    if (start == n) {
      CurveRun(0, n);
      return true;
    }
  }
  for (size_t done = 0; done < n && !FRaster->Full();) {
    const size_t from = (start + done) % n;
    size_t count = 1;
    while (done + count < n && FRunsOn[(from + count - 1) % n]) ++count;
    CurveRun(from, count);
    done += count;
    const size_t last = (from + count - 1) % n;
    if (FCurveClosed || done < n) {
      const TPointD* p = &FCurves[4 * last];
      const TPointD d0 = EndDirection(p, true), d1 = EndDirection(&FCurves[4 * ((last + 1) % n)], false);
      Join(p[3], Times(d0, 1 / Length(d0)), Times(d1, 1 / Length(d1)), false);
    }
  }
  if (!FCurveClosed) {
    const TPointD d0 = EndDirection(&FCurves[0], false), d1 = EndDirection(&FCurves[4 * (n - 1)], true);
    Cap(FCurves.front(), Times(d0, -1 / Length(d0)));
    Cap(FCurves.back(), Times(d1, 1 / Length(d1)));
  }
  return true;
}

// Count segments from From that run on into each other: one strip between their two
// offsets, or for a whole closed contour without corners a ring (each offset a loop).
void TStroker::CurveRun(size_t From, size_t Count) {
  const size_t n = FCurves.size() / 4;
  const bool ring = FCurveClosed && Count == n && FRunsOn[(From + n - 1) % n];
  FPlus.clear();
  FMinus.clear();
  FPlus.push_back(FMap.Apply(RayAt(&FCurves[4 * From], 0, 1).On));
  FMinus.push_back(FMap.Apply(RayAt(&FCurves[4 * From], 0, -1).On));
  for (size_t k = 0; k < Count; ++k) {
    const TPointD* p = &FCurves[4 * ((From + k) % n)];
    OffsetCurve(p, 1, FPlus);
    OffsetCurve(p, -1, FMinus);
  }
  // The reference players' scan converter puts every end of an edge on a quarter row.
  for (std::vector<TPointD>* side : {&FPlus, &FMinus})
    for (TPointD& p : *side) p.Y = std::floor(p.Y * 4 + 0.5) / 4;
  if (ring) {
    FPlus.pop_back();  // the start again
    FMinus.pop_back();
    FCorners.assign(FPlus.size(), 0);
    FRaster->AddLoop(FPlus.data(), FPlus.size(), FReverse, FCorners.data());
    std::reverse(FMinus.begin(), FMinus.end());
    FCorners.assign(FMinus.size(), 0);
    FRaster->AddLoop(FMinus.data(), FMinus.size(), FReverse, FCorners.data());
    return;
  }
  FDevice.assign(FPlus.begin(), FPlus.end());
  FDevice.insert(FDevice.end(), FMinus.rbegin(), FMinus.rend());
  // The strip's corners are its ends, on both sides.
  FCorners.assign(FDevice.size(), 0);
  const size_t half = FPlus.size();
  FCorners[0] = FCorners[half - 1] = FCorners[half] = FCorners[FDevice.size() - 1] = 1;
  FRaster->AddLoop(FDevice.data(), FDevice.size(), FReverse, FCorners.data());
}

TStroker::TOffsetRay TStroker::RayAt(const TPointD* P, double T, double Side) const {
  TPointD d = CubicSlope(P, T);
  // Where the derivative vanishes (a handle on its end point), the chord past it.
  if (!(Length(d) > 0)) d = T < 0.5 ? Minus(P[2], P[0]) : Minus(P[3], P[1]);
  if (!(Length(d) > 0)) d = Minus(P[3], P[0]);
  const double len = Length(d);
  d = len > 0 ? Times(d, 1 / len) : TPointD{1, 0};
  return {Plus(CubicAt(P, T), Times(Normal(d), Side * FHalf)), d};
}

// Appends one side of the cubic (after its start point): pieces between its inflections.
void TStroker::OffsetCurve(const TPointD* P, double Side, std::vector<TPointD>& Out) {
  if (Straight(P, FFine)) {
    Out.push_back(FMap.Apply(RayAt(P, 1, Side).On));
    return;
  }
  double t[4] = {0, 0, 0, 0};
  const int inner = Inflections(P, t + 1);
  t[inner + 1] = 1;
  TOffsetRay a = RayAt(P, 0, Side);
  for (int i = 0; i <= inner; ++i) {
    const TOffsetRay b = RayAt(P, t[i + 1], Side);
    OffsetPiece(P, Side, a, b, t[i], t[i + 1], 0, Out);
    a = b;
  }
}

void TStroker::OffsetPiece(const TPointD* P, double Side, const TOffsetRay& A, const TOffsetRay& B, double T0,
                           double T1, int Depth, std::vector<TPointD>& Out) {
  const double tm = (T0 + T1) / 2;
  const TOffsetRay mid = RayAt(P, tm, Side);
  TPointD control;
  const TFit fit = FitQuad(A, B, mid, CubicAt(P, tm), control);
  if (fit == TFit::Split && Depth < kMaxDepth) {
    OffsetPiece(P, Side, A, mid, T0, tm, Depth + 1, Out);
    OffsetPiece(P, Side, mid, B, tm, T1, Depth + 1, Out);
  } else if (fit == TFit::Quad) {
    AppendQuad(A.On, control, B.On, Out);
  } else {
    Out.push_back(FMap.Apply(B.On));
  }
}

// The quadratic from A to B tangent to the offset at both (its control point where the
// tangents meet), if it passes within the tolerance of the offset's middle Mid.
TStroker::TFit TStroker::FitQuad(const TOffsetRay& A, const TOffsetRay& B, const TOffsetRay& Mid, TPointD CurveMid,
                                 TPointD& Control) const {
  const double denom = Cross(A.Dir, B.Dir);
  const TPointD ab = Minus(B.On, A.On);
  const double u = Cross(ab, B.Dir) / denom, v = Cross(ab, A.Dir) / denom;
  if (denom == 0 || !std::isfinite(u) || !std::isfinite(v) || std::fabs(u) > 1e6 * (Length(ab) + FHalf))
    return Dot(A.Dir, B.Dir) > 0 ? TFit::Line : TFit::Split;
  if (!(u > 0 && v < 0)) {
    // The tangents meet behind one end: straight, if each end lies on the other's tangent.
    const double d1 = std::fabs(Cross(ab, B.Dir)), d2 = std::fabs(Cross(ab, A.Dir));
    return std::max(d1, d2) <= FQuadTolerance * FQuadTolerance ? TFit::Line : TFit::Split;
  }
  Control = Plus(A.On, Times(A.Dir, u));
  const TPointD q[3] = {A.On, Control, B.On};
  // A piece turning by more than a right angle is split whatever its fit.
  const bool sharp = Dot(Minus(A.On, Control), Minus(B.On, Control)) > 0;
  if (Length(Minus(QuadAt(q, 0.5), Mid.On)) <= FQuadTolerance) return sharp ? TFit::Split : TFit::Quad;
  const double tol = FQuadTolerance;
  const TPointD m = Mid.On;
  if (m.X + tol < std::min({q[0].X, q[1].X, q[2].X}) || m.X - tol > std::max({q[0].X, q[1].X, q[2].X}) ||
      m.Y + tol < std::min({q[0].Y, q[1].Y, q[2].Y}) || m.Y - tol > std::max({q[0].Y, q[1].Y, q[2].Y}))
    return TFit::Split;
  // Where the curve's normal through the offset's middle crosses the piece; nearer the
  // piece's ends the fit must be closer.
  double roots[2];
  if (QuadCrossings(q, m, Minus(CurveMid, m), roots) != 1) return TFit::Split;
  const double error = tol * (1 - std::fabs(roots[0] - 0.5) * 2);
  if (Length(Minus(QuadAt(q, roots[0]), m)) <= error) return sharp ? TFit::Split : TFit::Quad;
  return TFit::Split;
}

// The quadratic on the device, cut the way the reference players' scan converter cuts it:
// at its turning point in y, then each part into a power of two of equal steps, enough to
// bring it within an eighth of a pixel.
void TStroker::AppendQuad(TPointD A, TPointD Control, TPointD B, std::vector<TPointD>& Out) const {
  TPointD q[5] = {FMap.Apply(A), FMap.Apply(Control), FMap.Apply(B)};
  int parts = 1;
  const double denom = q[0].Y - 2 * q[1].Y + q[2].Y;
  const double t = denom != 0 ? (q[0].Y - q[1].Y) / denom : 0;
  if (t > 0 && t < 1) {
    const TPointD c0 = Plus(q[0], Times(Minus(q[1], q[0]), t)), c1 = Plus(q[1], Times(Minus(q[2], q[1]), t));
    q[4] = q[2];
    q[3] = c1;
    q[2] = Plus(c0, Times(Minus(c1, c0), t));
    q[1] = c0;
    parts = 2;
  }
  for (int part = 0; part < parts; ++part) {
    const TPointD* p = &q[2 * part];
    const TPointD dev = Times(Plus(Minus(p[0], Times(p[1], 2)), p[2]), 0.25);
    const double dx = std::fabs(dev.X), dy = std::fabs(dev.Y);
    const double dist = std::floor((dx > dy ? dx + dy / 2 : dy + dx / 2) * 8 + 0.5);
    // Each halving of the steps quarters their error: half as many halvings as dist has bits.
    int bits = 0;
    for (double d = std::min(dist, 1e9); d >= 1; d = std::floor(d / 2)) ++bits;
    const int n = 1 << std::clamp(bits / 2, 1, 6);
    AppendSteps(p, n, Out);
  }
}

// The inner points of n equal steps along the quadratic Q, then its end. The scan
// converter moves each inner point to the nearest quarter row, or where a step is two rows
// or more high, along the step to the nearest whole row, working down from the top.
void TStroker::AppendSteps(const TPointD* Q, int N, std::vector<TPointD>& Out) const {
  const size_t first = Out.size();
  const bool down = Q[2].Y >= Q[0].Y;
  TPointD snapped = down ? Q[0] : Q[2];
  for (int k = 1; k < N; ++k) {
    const TPointD p = QuadAt(Q, double(down ? k : N - k) / N);
    const double rows = std::fabs(p.Y - snapped.Y);
    TPointD to = p;
    if (rows * 1 >= 2) {
      to.Y = std::floor(p.Y + 0.5);
      if (p.Y != snapped.Y) to.X = p.X - (p.X - snapped.X) / (p.Y - snapped.Y) * (p.Y - to.Y);
    } else {
      to.Y = std::floor(p.Y * 4 + 0.5) / 4;
    }
    Out.push_back(to);
    snapped = to;
  }
  if (!down) std::reverse(Out.begin() + static_cast<ptrdiff_t>(first), Out.end());
  Out.push_back(Q[2]);
}

}  // namespace kaLottie::render
