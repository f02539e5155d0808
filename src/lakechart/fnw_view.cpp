// Image geometry and the coordinate transforms shared by tile decoding,
// rendering, labels, depth sampling and contour following. Products that can
// leave 32 bits are formed in 64 bits and clamped.
#include "lakechart/fnw_view.h"

#include <cmath>

#include "lakechart/fnw_card.h"

S32 ImageWidth = 0;
S32 ImageHeight = 0;
FNW_POINT CorvaneImageCenter{0, 0};
FNW_POINT CorvaneImageCenterWorld{0, 0};
FNW_POINT CorvaneImageCenterWorld_100{0, 0};
double MetersPerPixel = 0.0;
S32 MetersPerPixel_100000 = 0;
FNW_BOUNDS CorvaneImageBounds{0, 0, 0, 0};

namespace {

S32 s32Clamp64(S64 s64) {
  return s64 > 2147483647 ? 2147483647 : s64 < -2147483647 - 1 ? -2147483647 - 1 : static_cast<S32>(s64);
}

// Rounded half away from zero, clamped.
S32 s32Round(double d) { return FnwClampS32(std::round(d)); }

}  // namespace

S32 FnwClampS32(double d) {
  if (!(d > -2147483648.0)) return d != d ? 0 : -2147483647 - 1;
  if (d >= 2147483647.0) return 2147483647;
  return static_cast<S32>(d);
}

void FnwSetImageGeometry(S32 s32Width, S32 s32Height, S32 s32CentreEasting, S32 s32CentreNorthing,
                         double dMetersPerPixel) {
  ImageWidth = s32Width;
  ImageHeight = s32Height;
  CorvaneImageCenter = FNW_POINT{s32Width / 2, s32Height / 2};
  CorvaneImageCenterWorld = FNW_POINT{s32CentreEasting, s32CentreNorthing};
  CorvaneImageCenterWorld_100 =
      FNW_POINT{s32Clamp64(S64{s32CentreEasting} * 100), s32Clamp64(S64{s32CentreNorthing} * 100)};
  MetersPerPixel = dMetersPerPixel;
  MetersPerPixel_100000 = FnwClampS32(dMetersPerPixel * 100000.0);
}

FNW_BOUNDS FnwImageWindow(S32 s32Width, S32 s32Height, S32 s32CentreEasting, S32 s32CentreNorthing,
                          double dMetersPerPixel) {
  const S64 s64HalfW = FnwClampS32(std::trunc(s32Width * 0.5 * dMetersPerPixel));
  const S64 s64HalfH = FnwClampS32(std::trunc(s32Height * 0.5 * dMetersPerPixel));
  return FNW_BOUNDS{s32Clamp64(s32CentreEasting - 1 - s64HalfW), s32Clamp64(s32CentreNorthing - 1 - s64HalfH),
                    s32Clamp64(s32CentreEasting + 1 + s64HalfW), s32Clamp64(s32CentreNorthing + 1 + s64HalfH)};
}

void WorldPointToImagePoint(S32 s32Easting, S32 s32Northing, S32* ps32X, S32* ps32Y) {
  if (!(MetersPerPixel > 0.0)) {
    *ps32X = CorvaneImageCenter.x;
    *ps32Y = CorvaneImageCenter.y;
    return;
  }
  const double dx = std::trunc((static_cast<double>(CorvaneImageCenterWorld.x) - s32Easting) / MetersPerPixel);
  const double dy = std::trunc((static_cast<double>(CorvaneImageCenterWorld.y) - s32Northing) / MetersPerPixel);
  *ps32X = FnwClampS32(CorvaneImageCenter.x - dx);
  *ps32Y = FnwClampS32(CorvaneImageCenter.y + dy);
}

void WorldPointToScreenPoint(S32 s32Easting, S32 s32Northing, S32* ps32X, S32* ps32Y) {
  WorldPointToImagePoint(s32Easting, s32Northing, ps32X, ps32Y);
}

void ScreenPointToWorldPoint(S32 s32X, S32 s32Y, double* pdEasting, double* pdNorthing) {
  *pdEasting = CorvaneImageCenterWorld.x - (static_cast<double>(CorvaneImageCenter.x) - s32X) * MetersPerPixel;
  *pdNorthing = CorvaneImageCenterWorld.y + (static_cast<double>(CorvaneImageCenter.y) - s32Y) * MetersPerPixel;
}

void TilePointToWorldPoint(S32 s32X, S32 s32Y, const FNW_BOUNDS& b, S32* ps32Easting, S32* ps32Northing) {
  *ps32Easting = s32Clamp64(b.s32MinX + (S64{b.s32MaxX} - b.s32MinX) * (s32X / 10) / 1000);
  *ps32Northing = s32Clamp64(b.s32MinY + ((10000 - S64{s32Y}) / 10) * (S64{b.s32MaxY} - b.s32MinY) / 1000);
}

void TilePointToWorldPoint2(S32 s32X, S32 s32Y, const FNW_BOUNDS& b, S32 s32TileWidth, S32 s32TileHeight,
                            double* pdEasting, double* pdNorthing) {
  const double dW = s32TileWidth != 0 ? s32TileWidth : 1.0;
  const double dH = s32TileHeight != 0 ? s32TileHeight : 1.0;
  *pdEasting = s32X * (static_cast<double>(b.s32MaxX) - b.s32MinX) / dW + b.s32MinX;
  *pdNorthing = s32Y * (static_cast<double>(b.s32MaxY) - b.s32MinY) / dH + b.s32MinY;
}

void TilePointToWorldPoint64(S32 s32X, S32 s32Y, const FNW_BOUNDS& b64, S32 s32TileWidth, S32 s32TileHeight,
                             S32* ps32Easting64, S32* ps32Northing64) {
  double dE = 0.0, dN = 0.0;
  TilePointToWorldPoint2(s32X, s32Y, b64, s32TileWidth, s32TileHeight, &dE, &dN);
  *ps32Easting64 = s32Round(dE);
  *ps32Northing64 = s32Round(dN);
}

void WorldPoint64ToTilePoint(S32 s32Easting64, S32 s32Northing64, const FNW_BOUNDS& b64, S32 s32TileWidth,
                             S32 s32TileHeight, S32* ps32X, S32* ps32Y) {
  const auto s32Axis = [](S64 s64Numerator, S64 s64Span) -> S32 {
    if (s64Span == 0) return s64Numerator < 0 ? 1 : -1;
    return s32Clamp64(s64Numerator / s64Span);
  };
  *ps32X = s32Axis((S64{s32Easting64} - b64.s32MinX) * s32TileWidth, S64{b64.s32MaxX} - b64.s32MinX);
  *ps32Y = s32Axis((S64{s32Northing64} - b64.s32MinY) * s32TileHeight, S64{b64.s32MaxY} - b64.s32MinY);
}

void WorldPointToTilePoint(double dEasting, double dNorthing, const FNW_BOUNDS& b, S32 s32TileWidth, S32 s32TileHeight,
                           S32* ps32X, S32* ps32Y) {
  const double dSpanX = static_cast<double>(b.s32MaxX) - b.s32MinX;
  const double dSpanY = static_cast<double>(b.s32MaxY) - b.s32MinY;
  *ps32X = dSpanX != 0.0 ? FnwClampS32(std::trunc((dEasting - b.s32MinX) * s32TileWidth / dSpanX)) : 0;
  *ps32Y = dSpanY != 0.0 ? FnwClampS32(std::trunc((dNorthing - b.s32MinY) * s32TileHeight / dSpanY)) : 0;
}

void TilePointToImagePoint(S32 s32X, S32 s32Y, const FNW_BOUNDS& b, S32* ps32ImageX, S32* ps32ImageY) {
  if (MetersPerPixel_100000 <= 0) {
    *ps32ImageX = CorvaneImageCenter.x;
    *ps32ImageY = CorvaneImageCenter.y;
    return;
  }
  // Centimetres: the rectangle's extent x 100 x (fraction / 10,000).
  const S64 s64Cx = S64{b.s32MinX} * 100 + (S64{b.s32MaxX} - b.s32MinX) * s32X / 100;
  const S64 s64Cy = S64{b.s32MaxY} * 100 - (S64{b.s32MaxY} - b.s32MinY) * s32Y / 100;
  // Pixels: centimetres x 1,000 / (metres per pixel x 100,000).
  *ps32ImageX =
      s32Clamp64(CorvaneImageCenter.x - (CorvaneImageCenterWorld_100.x - s64Cx) * 1000 / MetersPerPixel_100000);
  *ps32ImageY =
      s32Clamp64(CorvaneImageCenter.y + (CorvaneImageCenterWorld_100.y - s64Cy) * 1000 / MetersPerPixel_100000);
}

void TilePointToImagePoint2(S32 s32X, S32 s32Y, const FNW_BOUNDS& b, S32 s32TileWidth, S32 s32TileHeight,
                            S32* ps32ImageX, S32* ps32ImageY) {
  if (!(MetersPerPixel > 0.0)) {
    *ps32ImageX = CorvaneImageCenter.x;
    *ps32ImageY = CorvaneImageCenter.y;
    return;
  }
  double dE = 0.0, dN = 0.0;
  TilePointToWorldPoint2(s32X, s32Y, b, s32TileWidth, s32TileHeight, &dE, &dN);
  *ps32ImageX = s32Round(CorvaneImageCenter.x - (CorvaneImageCenterWorld.x - dE) / MetersPerPixel);
  *ps32ImageY = s32Round(CorvaneImageCenter.y + (CorvaneImageCenterWorld.y - dN) / MetersPerPixel);
}

CL_BOOL PointInBound(S32 s32X, S32 s32Y, const FNW_BOUNDS& b) {
  return s32X >= b.s32MinX && s32X <= b.s32MaxX && s32Y >= b.s32MinY && s32Y <= b.s32MaxY ? TRUE : FALSE;
}

CL_BOOL BoundsInBound(const FNW_BOUNDS& a, const FNW_BOUNDS& b, S32 s32Mode) {
  if (s32Mode == 0) {
    return a.s32MinX >= b.s32MinX && a.s32MaxX <= b.s32MaxX && a.s32MinY >= b.s32MinY && a.s32MaxY <= b.s32MaxY ? TRUE
                                                                                                                : FALSE;
  }
  if (s32Mode == 1) return FnwBoundsOverlap(a, b);
  return TRUE;
}

CL_BOOL FnwBoundsOverlap(const FNW_BOUNDS& a, const FNW_BOUNDS& b) {
  return a.s32MaxX >= b.s32MinX && b.s32MaxX >= a.s32MinX && a.s32MaxY >= b.s32MinY && b.s32MaxY >= a.s32MinY ? TRUE
                                                                                                              : FALSE;
}

void InflateMnMxL(FNW_BOUNDS* pBounds, S32 s32D) {
  pBounds->s32MinX = s32Clamp64(S64{pBounds->s32MinX} - s32D);
  pBounds->s32MinY = s32Clamp64(S64{pBounds->s32MinY} - s32D);
  pBounds->s32MaxX = s32Clamp64(S64{pBounds->s32MaxX} + s32D);
  pBounds->s32MaxY = s32Clamp64(S64{pBounds->s32MaxY} + s32D);
}

S32 GridCellID(S32 s32Easting, S32 s32Northing) {
  // A point west or south of the grid lies in no cell (truncating division
  // would put it in the first column or row).
  if (nGridCol <= 0 || GridWidth <= 0 || GridHeight <= 0 || s32Easting < GridMinX || s32Northing < GridMinY) {
    return -1;
  }
  const S64 s64Col = (S64{s32Easting} - GridMinX) / GridWidth;
  const S64 s64Row = (S64{s32Northing} - GridMinY) / GridHeight;
  if (s64Col >= nGridCol || s64Row >= nGridRow) return -1;
  return static_cast<S32>(s64Col + s64Row * nGridCol);
}

S32 GridCellRow(S32 s32Northing) {
  return GridHeight > 0 ? s32Clamp64((S64{s32Northing} - GridMinY - 1) / GridHeight) : 0;
}

CL_BOOL GetGridBounds(S32 s32Cell, FNW_BOUNDS* pBounds) {
  if (nGridCol <= 0 || s32Cell < 0) return FALSE;
  const FNW_POINT p = GetGridPoint(s32Cell);
  *pBounds = FNW_BOUNDS{p.x, p.y, s32Clamp64(S64{p.x} + GridWidth), s32Clamp64(S64{p.y} + GridHeight)};
  return TRUE;
}

FNW_POINT GetGridPoint(S32 s32Cell) {
  if (nGridCol <= 0 || s32Cell < 0) return FNW_POINT{0, 0};
  return FNW_POINT{s32Clamp64(GridMinX + S64{s32Cell % nGridCol} * GridWidth),
                   s32Clamp64(GridMinY + S64{s32Cell / nGridCol} * GridHeight)};
}
