// Integer fixed-point maths of the 3-D chart view: 4 x 4 matrices of 16.16
// values (row vectors, translation in row 3) with quarter-wave table sine for
// the renderer and the view geometry, and a small 16.16 toolbox (sine and
// cosine in degrees, square root, vector length, normalised cross product).
// Products and sums wrap modulo 2^64 (matrices) or 2^32 (the toolbox), done
// in unsigned arithmetic so that wrapping is defined. No state; any thread.
#pragma once

#include "runtime/l_types.h"

// 1.0 in 16.16.
constexpr S64 TS_ONE = 0x10000;
// Matrix angles: 2^18 units per turn.
constexpr S32 TS_ANGLE_TURN = 0x40000;
constexpr S32 TS_ANGLE_QUARTER = 0x10000;

typedef struct _tsMatrix {
  S64 m[4][4];
} tsMatrix;

// Sine and cosine in Q30.
typedef struct {
  S32 sin;
  S32 cos;
} TrigRec;

typedef S32 FIXED_POINT;
typedef struct tag_POINT_3D {
  FIXED_POINT x;
  FIXED_POINT y;
  FIXED_POINT z;
} POINT_3D;
typedef POINT_3D VECTOR_3D;

// Quarter-wave sine in Q14, entry i at i/1024 of a quarter turn.
extern const S16 SinTab[1025];
// 65536 x sin(i/16 degrees), i = 0 to 1440.
extern const FIXED_POINT fpnSinLookupTable[1441];

// Sine of a matrix angle in Q14 (16384 = 1.0), any angle (taken modulo a turn).
[[nodiscard]] S32 tsMatrix_Sin14(S32 angle);

void tsMatrix_Identity(tsMatrix* m);
// m0 = m2 x m1; m0 must not be m1 or m2.
void tsMatrix_Multiply(tsMatrix* m0, const tsMatrix* m1, const tsMatrix* m2);
void tsMatrix_Translatex(tsMatrix* m, S32 x, S32 y, S32 z);
// Perspective: fov in degrees; depth / w runs from 0 at zn to 1 at zf.
void tsMatrix_SetFOV(tsMatrix* m, float fov, float aspect, float zn, float zf);
// Camera: yaw about the vertical, then pitch; maps p to (p + center) x rotation.
// Roll is not used.
void tsMatrix_Set(tsMatrix* mat, S32 yaw, S32 pitch, S32 roll, const S32* center);
void tsMatrix_ToFloat(float* dst, const tsMatrix* m);
void tsMatrix_ToFix(S32* dst, const tsMatrix* m);
void tsMatrix_Trig(S32 angle, TrigRec* t);

// Degrees in 16.16.
[[nodiscard]] FIXED_POINT U_FIXED_POINT_fpnSin(FIXED_POINT fpnDegrees);
[[nodiscard]] FIXED_POINT U_FIXED_POINT_fpnCos(FIXED_POINT fpnDegrees);
// 16.16 square root with 8 significant fraction bits; 0 below 1 unit.
[[nodiscard]] FIXED_POINT U_FIXED_POINT_fpnSqrt(FIXED_POINT fpnA);
[[nodiscard]] FIXED_POINT U_FIXED_POINT_fpnVectorLength(const VECTOR_3D* pv3);
// L x R scaled to unit length; the zero vector stays as it is.
void U_FIXED_POINT_vNormalizedCrossProduct(VECTOR_3D* pv3Result, const VECTOR_3D* pv3L, const VECTOR_3D* pv3R);

// 16.16 product in 64 bits, wrapping: (a x b) >> 16.
[[nodiscard]] inline S64 TS_s64MulFix(S64 a, S64 b) {
  return static_cast<S64>(static_cast<U64>(a) * static_cast<U64>(b)) >> 16;
}
