// The built-in simulation table of the broadcast receiver; included by
// t_ethbcast.cpp alone.
#pragma once

#include "network/u_ethbcast_packet.h"
#include "runtime/h_database.h"

// Simulated NMEA 2000 devices and the rows they send: data id, increment, start,
// end, data type, device, interval in 100 ms ticks. Rows 0 and 104 frame the
// table; a row whose increment is 0 is never sent.
enum SIM_DEVICE : U8 {
  SIM_FRAME, SIM_DEPTH, SIM_SPEED, SIM_ENGINE0, SIM_ENGINE1, SIM_ENGINE2, SIM_ENGINE3, SIM_TANK0, SIM_TANK1,
  SIM_TANK2, SIM_TANK3, SIM_ENVIRONMENT, SIM_VESSEL, SIM_WIND, SIM_GPS, SIM_DEVICES
};

// One 64-byte source text per device, NUL-padded as the gateway sends it.
constexpr char SIM_DEVICE_NAME[SIM_DEVICES][ETH_SOURCE_INFO_SIZE] = {
    "SIMUDATA\nSimulation Data",
    "SIMUDATA\nSimulation,Depth Sounder,Instance 0\n100001",
    "SIMUDATA\nSimulation,Speed Log,Instance 0\n100002",
    "SIMUDATA\nSimulation,Engine,Instance 0\n100003",
    "SIMUDATA\nSimulation,Engine,Instance 1\n100004",
    "SIMUDATA\nSimulation,Engine,Instance 2\n100005",
    "SIMUDATA\nSimulation,Engine,Instance 3\n100006",
    "SIMUDATA\nSimulation,Tank,Instance 0\n100007",
    "SIMUDATA\nSimulation,Tank,Instance 1\n100008",
    "SIMUDATA\nSimulation,Tank,Instance 2\n100009",
    "SIMUDATA\nSimulation,Tank,Instance 3\n100010",
    "SIMUDATA\nSimulation,Environment,Instance 0\n100011",
    "SIMUDATA\nSimulation,Vessel,Instance 0\n100012",
    "SIMUDATA\nSimulation,Wind,Instance 0\n100013",
    "SIMUDATA\nSimulation,GPS,Instance 0\n100014",
};

struct DATAID_TABLE {
  U32 dataid;
  float increment, start, end;
  DATA_TYPE datatype;
  SIM_DEVICE device;
  U16 interval;
};

constexpr DATA_TYPE F = D_FLOAT, U = D_UNSIGNED32;

constexpr DATAID_TABLE data_id_setting[] = {
    {0, 0, 0, 0, F, SIM_FRAME, 10},              // DI_NULL
    {1, 1, 10, 30, F, SIM_SPEED, 10},            // speed through water
    {3, 0, 12, 12, F, SIM_SPEED, 10},            // speed over ground, average
    {4, 0, 25, 25, F, SIM_SPEED, 10},            // speed over ground, maximum
    {5, 0, 11, 11, F, SIM_SPEED, 10},            // speed through water, average
    {6, 0, 24, 24, F, SIM_SPEED, 10},            // speed through water, maximum
    {7, 0, 9, 9, F, SIM_SPEED, 10},              // speed made good
    {8, 1, 0, 30, F, SIM_DEPTH, 10},             // depth
    {9, 0, 12, 12, F, SIM_DEPTH, 10},            // second depth
    {10, 0, 2, 2, F, SIM_DEPTH, 10},             // depth minimum
    {11, 0, 40, 40, F, SIM_DEPTH, 10},           // depth maximum
    {12, 1, 0, 29, F, SIM_DEPTH, 10},            // depth below transducer
    {42, 10, 0, 3000, F, SIM_ENGINE0, 10},       // engine speed, four engines
    {42, 5, 3001, 4000, F, SIM_ENGINE1, 10},
    {42, 15, 4000, 5000, F, SIM_ENGINE2, 10},
    {42, 10, 5500, 8000, F, SIM_ENGINE3, 10},
    {71, 1, 60, 65, U, SIM_ENGINE0, 10},         // oil pressure
    {71, 1, 55, 70, U, SIM_ENGINE1, 10},
    {71, 1, 50, 75, U, SIM_ENGINE2, 10},
    {71, 1, 45, 80, U, SIM_ENGINE3, 10},
    {75, 1, 80, 95, F, SIM_ENGINE0, 10},         // oil temperature
    {75, 1, 82, 97, F, SIM_ENGINE1, 10},
    {75, 1, 84, 99, F, SIM_ENGINE2, 10},
    {75, 1, 86, 101, F, SIM_ENGINE3, 10},
    {95, 1, 70, 90, F, SIM_ENGINE0, 10},         // engine temperature
    {95, 1, 72, 92, F, SIM_ENGINE1, 10},
    {95, 1, 74, 94, F, SIM_ENGINE2, 10},
    {95, 1, 76, 96, F, SIM_ENGINE3, 10},
    {67, 1, 100, 200, U, SIM_ENGINE0, 50},       // engine hours
    {83, 1, 70, 90, F, SIM_ENGINE0, 10},         // coolant temperature
    {87, 1, 90, 110, F, SIM_ENGINE0, 10},        // coolant pressure
    {91, 1, 100, 150, F, SIM_ENGINE0, 10},       // boost pressure
    {99, 1, 0, 2, U, SIM_ENGINE0, 50},           // transmission gear
    {103, 1, 1000, 1200, F, SIM_ENGINE0, 10},    // transmission oil pressure
    {107, 1, 60, 80, F, SIM_ENGINE0, 10},        // transmission oil temperature
    {111, 1, 0, 20, F, SIM_ENGINE0, 10},         // trim angle
    {115, 0.05f, 0.2f, 0.9f, F, SIM_ENGINE0, 10},  // engine load
    {119, 0.1f, 12, 14.5f, F, SIM_ENGINE0, 10},  // voltage at the engine
    {47, 0.05f, 0.1f, 1, F, SIM_TANK0, 20},      // fuel level, four tanks
    {47, 0.05f, 0.2f, 1, F, SIM_TANK1, 20},
    {47, 0.05f, 0.3f, 1, F, SIM_TANK2, 20},
    {47, 0.05f, 0.4f, 1, F, SIM_TANK3, 20},
    {79, 0.05f, 0.3f, 1, F, SIM_TANK0, 20},      // oil tank level, two tanks
    {79, 0.05f, 0.5f, 1, F, SIM_TANK1, 20},
    {46, 0.05f, 0.2f, 1, F, SIM_TANK0, 20},      // total fuel level
    {51, 0, 800, 800, F, SIM_TANK0, 20},         // total fuel capacity
    {52, 0.1f, 2, 4, F, SIM_ENGINE0, 20},        // fuel economy
    {56, 1, 300, 350, F, SIM_ENGINE0, 10},       // fuel pressure
    {60, 0.2f, 10, 15, F, SIM_ENGINE0, 20},      // fuel rate
    {64, 1, 0, 100, F, SIM_ENGINE0, 50},         // trip fuel used
    {65, 1, 50, 120, F, SIM_ENGINE0, 50},        // distance to empty
    {66, 60, 3600, 36000, U, SIM_ENGINE0, 50},   // time to empty
    {125, 1, 0, 359, F, SIM_VESSEL, 10},         // heading true
    {126, 1, 0, 359, F, SIM_VESSEL, 10},         // heading magnetic
    {127, 1, 0, 10, F, SIM_VESSEL, 10},          // trim tabs
    {131, 1, -10, 10, F, SIM_VESSEL, 10},        // rate of turn
    {132, 1, 5, -5, F, SIM_VESSEL, 10},          // pitch
    {133, 1, -8, 8, F, SIM_VESSEL, 10},          // roll
    {145, 0, 0, 0, U, SIM_VESSEL, 10},           // timer
    {146, 1, 14400, 79800, U, SIM_GPS, 10},      // local time
    {147, 0, 16000, 16000, U, SIM_GPS, 10},      // local date
    {149, 0, 0, 0, U, SIM_GPS, 10},              // UTC time
    {151, 0, 0, 0, U, SIM_VESSEL, 10},           // trip elapsed time
    {152, 0, 0, 0, F, SIM_GPS, 10},              // odometer
    {134, 1, 0, 20, F, SIM_GPS, 10},             // altitude
    {124, 1, 0, 359, F, SIM_GPS, 10},            // course over ground, magnetic
    {129, 1, 26.30124f, 78.47445f, D_POSITION_LAT, SIM_GPS, 10},  // position
    {123, 1, 0, 359, F, SIM_GPS, 10},            // course over ground, true
    {2, 1, 5, 25, F, SIM_GPS, 10},               // speed over ground
    {154, 1, 15, 25, F, SIM_ENVIRONMENT, 10},    // sea temperature
    {155, 1, 10, 30, F, SIM_ENVIRONMENT, 10},    // air temperature
    {156, 1, 5, 25, F, SIM_ENVIRONMENT, 10},     // wind chill
    {157, 1, 20, 35, F, SIM_ENVIRONMENT, 10},    // heat index
    {158, 1, 990, 1030, F, SIM_ENVIRONMENT, 20}, // barometric pressure
    {159, 1, 5, 15, F, SIM_ENVIRONMENT, 10},     // dew point
    {160, 0.01f, 0.4f, 0.9f, F, SIM_ENVIRONMENT, 10},  // humidity
    {161, 1, 5, 30, F, SIM_WIND, 10},            // apparent wind speed
    {162, 1, 0, 359, F, SIM_WIND, 10},           // apparent wind angle
    {163, 1, 5, 30, F, SIM_WIND, 10},            // true wind speed
    {164, 1, 0, 359, F, SIM_WIND, 10},           // true wind angle
    {166, 1, 30, 50, F, SIM_WIND, 10},           // close-hauled wind
    {167, 0, 90, 90, F, SIM_WIND, 10},           // ground wind direction
    {168, 0, 4, 4, U, SIM_WIND, 10},             // Beaufort scale
    {169, 0, 0, 0, U, SIM_WIND, 10},             // cardinal wind direction
    {170, 1, 0, 40, F, SIM_WIND, 10},            // minimum apparent wind angle
    {171, 1, 300, 359, F, SIM_WIND, 10},         // maximum apparent wind angle
    {172, 1, 0, 10, F, SIM_WIND, 10},            // minimum apparent wind speed
    {173, 1, 20, 40, F, SIM_WIND, 10},           // maximum apparent wind speed
    {174, 1, 0, 10, F, SIM_WIND, 10},            // minimum true wind speed
    {175, 1, 20, 40, F, SIM_WIND, 10},           // maximum true wind speed
    {176, 0, 180, 180, F, SIM_WIND, 10},         // opposite tack heading
    {177, 1, 0, 10, F, SIM_WIND, 10},            // velocity made good to wind
    {139, 0, 0, 0, U, SIM_VESSEL, 10},           // cursor
    {140, 0, 0, 0, U, SIM_VESSEL, 10},           // DSC
    {178, 1, 0, 1, U, SIM_ENGINE0, 300},         // check engine, two engines
    {178, 1, 0, 1, U, SIM_ENGINE1, 300},
    {179, 1, 0, 1, U, SIM_ENGINE0, 350},         // over temperature
    {180, 1, 0, 1, U, SIM_ENGINE0, 400},         // low oil pressure
    {181, 1, 0, 1, U, SIM_ENGINE0, 450},         // low oil level
    {182, 1, 0, 1, U, SIM_ENGINE0, 500},         // low fuel pressure
    {183, 1, 0, 1, U, SIM_ENGINE0, 550},         // low system voltage
    {184, 1, 0, 1, U, SIM_ENGINE0, 600},         // low coolant level
    {185, 1, 0, 1, U, SIM_ENGINE0, 650},         // water flow
    {187, 1, 0, 1, U, SIM_ENGINE0, 700},         // charge indicator
    {ETH_DATA_ID_MAX, 0, 0, 0, F, SIM_FRAME, 10},  // DI_MAX
};
constexpr U32 SIM_ROWS = sizeof data_id_setting / sizeof data_id_setting[0];
static_assert(SIM_ROWS == 105, "rows 1 to 103 between the two framing rows");
