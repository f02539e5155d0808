// STAND-IN for the temperature task's sensor query until the sensors of the
// accessories subsystem are built: a sensor is present while its key holds a
// non-zero value (IFTS the transducer's sensor, IFTA the auxiliary one), so
// tests set the sensors through the same keys that announce them.
#pragma once

#include "runtime/l_types.h"

constexpr U8 TEMP_SENSOR_TRANSDUCER = 0;
constexpr U8 TEMP_SENSOR_AUX = 1;

// TRUE when the sensor (0 transducer, 1 auxiliary) is present.
[[nodiscard]] BOOLEAN T_TEMP_bIsSensorPresent(U8 u8Sensor);
