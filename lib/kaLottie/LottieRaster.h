// The renderer's own scan converter: fills and strokes turned into per-pixel coverage in
// plain C++, for systems whose GDI+ does not anti-alias (Wine's) and wherever the frame's
// pixels are at hand.
//
// Coverage is measured the way the format's reference players measure it: on four sample
// rows per pixel, at y + 1/8, 3/8, 5/8 and 7/8, each crossing the shape exactly from edge to
// edge, so a pixel's coverage is the mean of four exact horizontal overlaps. Straight edges
// land where those players put them, and thin lines get the same weight. Thin strokes take
// sixteen rows, as those players' coverage does not step by quarter rows along a near-level
// edge (see kThinStrokeSampleRows).
//
// Strokes become a union of pieces (a strip along each run of gently bending segments, a
// wedge per join, a cap per open end), all counted the same way round, so that the nonzero
// rule fills exactly their union: a stroke over itself is one coat of paint.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "lib/kaLottie/LottieScene.h"

namespace kaLottie::render {

// A box of whole pixels, L and T inside, R and B outside.
struct TRectI {
  int L = 0, T = 0, R = 0, B = 0;
  int Width() const { return R - L; }
  int Height() const { return B - T; }
  bool Empty() const { return R <= L || B <= T; }
  TRectI Intersect(const TRectI& O) const;
};

// Polylines, open or closed. Smooth marks the vertices where the line runs on without a
// corner (inside a flattened curve, or where curves meet tangent to each other): a stroke
// turns round them whatever its own join.
struct TPolylines {
  struct TLine {
    size_t Begin, End;  // Points[Begin .. End)
    bool Closed;
  };
  std::vector<TPointD> Points;
  std::vector<uint8_t> Smooth;
  std::vector<TLine> Lines;
  void Clear() {
    Points.clear();
    Smooth.clear();
    Lines.clear();
  }
  void Begin() { Lines.push_back({Points.size(), Points.size(), false}); }
  void Add(TPointD P, bool IsSmooth) {
    Points.push_back(P);
    Smooth.push_back(IsSmooth ? 1 : 0);
    Lines.back().End = Points.size();
  }
};

// The contours of Path as polylines, each cubic cut into enough straight pieces to stay
// within Tolerance of the curve (in Path's units).
void FlattenPath(const TPath& Path, double Tolerance, TPolylines& Out);

// Receives the coverage of one pixel row: Alpha[i] (0..255) belongs to pixel X0 + i.
class TCoverageSink {
 public:
  virtual void Row(int Y, int X0, int X1, const uint8_t* Alpha) = 0;

 protected:
  ~TCoverageSink() = default;
};

class TCoverageRaster {
 public:
  // Sample rows per pixel of fills and masks.
  static constexpr int kSampleRows = 4;
  // Sample rows per pixel of thin strokes (narrower than kThinStroke pixels on the device).
  // The reference players measure an outline's coverage all but exactly: along a
  // near-level edge it changes smoothly from pixel to pixel, where four rows cut it into
  // quarter steps. On a line one or two pixels wide nearly every pixel is an edge pixel, and
  // such a step lands whole runs of them on the wrong side of half coverage. Sixteen rows
  // rather than eight brought the last thin curved strokes of the reference frames over
  // the goal (an abstract_circle frame from 0.9485 to 0.9504) at no cost worth measuring
  // on small icons.
  static constexpr int kThinStrokeSampleRows = 16;
  static constexpr double kThinStroke = 2;
  // Flattening error allowed for curves, in pixels.
  static constexpr double kTolerance = 0.05;

  // Which ends of edges move up or down to the nearest quarter row, as the reference players
  // place the vertices of the outlines they fill; the coverage within each quarter row is
  // then its exact area. Measured on the reference frames, fills and masks land best with
  // every end snapped, thin strokes with only their corners snapped (the ends of straight
  // runs, corner joins and square caps) and wider strokes with none: inside a curve those
  // players have far fewer vertices than our finely flattened outline, and snapping each of
  // ours would turn a gently sloping edge into steps.
  enum class TRowSnap { None, All, Corners };
  // Forgets the outline; coverage will be reported within Box only, measured on SampleRows
  // (1 .. kThinStrokeSampleRows) sample rows per pixel.
  void Reset(const TRectI& Box, int SampleRows, TRowSnap Snap);
  // An edge from A to B (pixels); its direction counts for the fill rule.
  void AddLine(TPointD A, TPointD B);
  // A closed polygon (pixels) that counts inside the same as every other piece, whichever
  // way round it runs: pieces add up to their union under the nonzero rule. Corner: its
  // vertices snap under TRowSnap::Corners.
  void AddPiece(const TPointD* Points, size_t Count, bool Corner);
  // A closed polygon (pixels) taken as it runs (Reverse: the other way round). Corners (if
  // given, one per point): the vertices that snap under TRowSnap::Corners.
  void AddLoop(const TPointD* Points, size_t Count, bool Reverse, const uint8_t* Corners);
  // Every contour of Path under ToDevice, closed.
  void AddPath(const TPath& Path, const TMatrix& ToDevice);
  // True once the outline holds as many edges as one shape may have; more are ignored.
  bool Full() const { return FEdges.size() >= kMaxEdges; }
  // Reports every row of Box that has coverage, top down.
  void Sweep(TFillRule Rule, TCoverageSink& Sink);

 private:
  static constexpr size_t kMaxEdges = size_t(1) << 20;
  struct TEdge {
    double X0, Y0, Y1, Slope;  // x at Y0, y range, dx/dy
    int Winding;
  };
  struct TCrossing {
    double X;
    int Winding;
  };
  void AddEdge(TPointD A, TPointD B, bool SnapA, bool SnapB);
  void SampleRow(double Y, TFillRule Rule);
  void AddSpan(double A, double B);
  void EmitRow(int Y, TCoverageSink& Sink);

  TRectI FBox;
  static constexpr int kSnapRows = 4;
  int FSampleRows = kSampleRows;
  TRowSnap FSnap = TRowSnap::None;
  std::vector<TEdge> FEdges;
  // The edges in the order of the rows they start in: FOrder[FRowStart[r] ..
  // FRowStart[r + 1]) start in row r of the box.
  std::vector<size_t> FRowStart, FOrder, FCursor;
  std::vector<size_t> FActive;
  std::vector<TCrossing> FCrossings;
  // The row being gathered, indexed from FBox.L: partial coverage in 1/kSubpixels of a
  // pixel per sample row, and the runs of whole pixels as differences; FMinX .. FMaxX (from
  // FBox.L too) is what the row touched.
  static constexpr int kSubpixels = 256;
  std::vector<int> FCover;
  std::vector<int> FRun;
  std::vector<uint8_t> FAlpha;
  int FMinX = 0, FMaxX = -1;
};

// Plane vector arithmetic of the strokers.
inline TPointD Plus(TPointD A, TPointD B) { return {A.X + B.X, A.Y + B.Y}; }
inline TPointD Minus(TPointD A, TPointD B) { return {A.X - B.X, A.Y - B.Y}; }
inline TPointD Times(TPointD A, double K) { return {A.X * K, A.Y * K}; }
// A quarter turn of D (the side a segment's rectangle reaches with +).
inline TPointD Normal(TPointD D) { return {-D.Y, D.X}; }
inline double Cross(TPointD A, TPointD B) { return A.X * B.Y - A.Y * B.X; }
inline double Dot(TPointD A, TPointD B) { return A.X * B.X + A.Y * B.Y; }

// Turns strokes into pieces for a coverage raster, keeping its scratch memory from stroke
// to stroke. Strokes are drawn in the path's own space, so ToDevice scales and skews the
// pen as well.
class TStroker {
 public:
  void AddPath(TCoverageRaster& Raster, const TPath& Path, const TStrokeStyle& Style, const TMatrix& ToDevice);
  // Polylines already cut (dashes).
  void AddLines(TCoverageRaster& Raster, const TPolylines& Lines, const TStrokeStyle& Style, const TMatrix& ToDevice);

 private:
  // Takes on the stroke's style and map; false when it draws nothing.
  bool Begin(TCoverageRaster& Raster, const TStrokeStyle& Style, const TMatrix& ToDevice);
  bool Prepare(const TPolylines& Lines, const TPolylines::TLine& L);
  void Merge();
  TPointD Side(size_t Vertex, size_t Segment) const;
  void Line();
  void Strip(size_t From, size_t Segments);
  void Ring();
  void Join(TPointD V, TPointD D0, TPointD D1, bool Smooth);
  void Cap(TPointD P, TPointD Outward);
  // A pie round Centre from Centre + From, turning by Sweep radians (either way).
  void Pie(TPointD Centre, TPointD From, double Sweep);
  // Corner: a piece at a corner of the line (a straight join or a square cap).
  void Piece(std::initializer_list<TPointD> Points, bool Corner);

  // Curves stroked along their offset curves, each side cut into quadratic pieces
  // (LottieStrokeCurves.cpp), for paths without cusps whose offsets do not turn inside out.
  // How far the reference players let a quadratic piece stray from the offset, in device
  // pixels (a quarter, on a par with their coverage's quarter rows).
  static constexpr double kQuadTolerance = 0.25;
  struct TOffsetRay {
    TPointD On, Dir;  // the point on one side of the curve, and the curve's direction there
  };
  enum class TFit { Split, Quad, Line };
  bool CurvesFit(const TPath& Path) const;
  void CurvePath(const TPath& Path);
  bool CollectSegments(const TContour& C);
  bool InsideOut() const;
  bool CurveContour();
  void CurveRun(size_t From, size_t Count);
  TOffsetRay RayAt(const TPointD* P, double T, double Side) const;
  void OffsetCurve(const TPointD* P, double Side, std::vector<TPointD>& Out);
  void OffsetPiece(const TPointD* P, double Side, const TOffsetRay& A, const TOffsetRay& B, double T0, double T1,
                   int Depth, std::vector<TPointD>& Out);
  TFit FitQuad(const TOffsetRay& A, const TOffsetRay& B, const TOffsetRay& Mid, TPointD CurveMid,
               TPointD& Control) const;
  void AppendQuad(TPointD A, TPointD Control, TPointD B, std::vector<TPointD>& Out) const;
  void AppendSteps(const TPointD* Q, int N, std::vector<TPointD>& Out) const;

  // The stroke being added.
  TCoverageRaster* FRaster = nullptr;
  const TStrokeStyle* FStyle = nullptr;
  TMatrix FMap;
  double FHalf = 0;
  bool FReverse = false;
  double FArcStep = 0;
  // The line being stroked: its distinct points, whether each is smooth, the directions of
  // its segments, and at merged vertices the shared offset of the two segments' strips.
  std::vector<TPointD> FPoints, FDirections, FOffsets, FDevice, FBack;
  std::vector<uint8_t> FSmooth, FMerged;
  // Per point of the loop being added: whether it is a corner of the line.
  std::vector<uint8_t> FCorners;
  bool FClosed = false;
  size_t FSegments = 0;
  TPolylines FFlat;
  // The contour being stroked along its offsets: its segments (four points each, none of
  // them without length), whether each runs on into the next without a corner, and the
  // two sides of the run being added. FQuadTolerance: how far a quadratic piece may stray
  // from the offset curve; FFine: the flattening tolerance; both in the path's units.
  std::vector<TPointD> FCurves, FPlus, FMinus;
  std::vector<uint8_t> FRunsOn;
  TPath FOne;
  bool FCurveClosed = false;
  double FQuadTolerance = 0, FFine = 0;
};

}  // namespace kaLottie::render
