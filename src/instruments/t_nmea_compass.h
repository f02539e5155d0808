// Heading sensor set-up and calibration: the command senders other tasks
// use, the menus that appear once a sensor has reported (heading offset,
// heading line, and in super-user mode its rate and calibration), and the
// calibration actions of the menu system.
#pragma once

#include "instruments/t_nmea_remote.h"

enum COMPASS_MSG_TYPE : S32 { HDG_MSG = 1, PNR_MSG = 2 };
enum COMPASS_BAUD : S32 { COMPASS_BAUD_4800 = 4800, COMPASS_BAUD_9600 = 9600, COMPASS_BAUD_38400 = 38400 };

// Mailbox senders to the NMEA task; any task may call them.
void T_NMEA_vSetCompassMsgRate(COMPASS_MSG_TYPE eType, S32 s32Rate);
void T_NMEA_vSetCompassBaudRate(COMPASS_BAUD eBaud);
void T_NMEA_vRunCompassTest(COMPASS_TEST eTest);
void T_NMEA_vSetCompassMode(COMPASS_MODE eMode);

// In the NMEA task, at the sensor's first report.
void T_NMEA_vSetupCompassMenus();
// In the NMEA task, when the sensor is gone with the GPS it came through:
// "Heading Offset" and "Heading Line" leave the "Nav" tab.
void T_NMEA_vRemoveCompassMenus();
// Menu actions, in the menu task.
void T_NMEA_vCompassCalibrationStart();
void T_NMEA_vCompassCalibrationStop();

// Attempts of the stop action to bring the sensor back to its normal mode.
constexpr int COMPASS_STOP_ATTEMPTS = 50;
