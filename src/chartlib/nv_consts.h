// The literal constants of the navigation maths. Stored positions were made
// with exactly these values (pi written to ten digits among them), so they
// stay as written rather than as exact as a double could hold.
#pragma once

namespace nv_consts {

constexpr double EARTH_RADIUS = 6378388.0;  // International ellipsoid
constexpr double INV_EARTH_RADIUS = 1.5677942451917318e-7;
constexpr double METERS_PER_DEG_LON = 111323.8715697006;
constexpr double DEG_PER_METER_LON = 8.982799339438115e-6;
constexpr double LAT_FACTOR = 0.9932811555305968;
constexpr double INV_LAT_FACTOR = 1.0067642927;
constexpr double HALF_PI = 1.570796327;
constexpr double PI = 3.141592654;
constexpr double TWO_PI = 6.283185308;
constexpr double DEG_PER_RAD = 57.29577951308;
constexpr double RAD_PER_DEG = 0.017453292519944003;
constexpr double HALF_RAD_PER_DEG = 0.008726646259972002;
constexpr double DEG_PER_MINUTE = 0.016666666666666666;
constexpr double DEG_PER_SECOND = 0.0002777777777777778;
constexpr double EPSILON = 2.220446049250313e-16;  // 2^-52

}  // namespace nv_consts
