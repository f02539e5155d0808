// Port supervision: the NMEA task's 500 ms tick. It scans the baud rate of a
// silent serial port, hands a port that starts talking to identification and
// set-up, takes SiRF receivers through their SBAS set-up, moves a receiver to
// a new rate, warm-starts or resets a receiver that falls silent, ends the
// acquisition period and clocks the NMEA output.
#pragma once

#include "instruments/t_nmea_types.h"
#include "runtime/l_types.h"

// One tick; wait_list is the task's zero-terminated wait list, from which
// the tick may take channel 0's receive semaphore.
void T_NMEA_vHandleTimer(SEMA* wait_list);
// One scan step: a rate is held for nMinShift to nMaxShift - 1 ticks.
void T_NMEA_vHandleScanBaudRate(NMEA_SERIAL_INFO* pSerialInfo, int nMinShift, int nMaxShift);
// Tells the receiver to move to the rate and moves the channel with it.
void T_NMEA_vChangeBaudRate(int nBaudRate, NMEA_PORT_INFO* pNMEAPortInfo);
// Sends the command (null: none) at 4800, 9600 and 38400 baud, then settles
// the channel at the target rate with both its queues empty.
void T_NMEA_vSendBaudRateCommand(int nTargetRate, NMEA_SERIAL_INFO* pSerialInfo, const char* pCommand);

// The run command starts the 20 s acquisition period.
void T_NMEA_vStartAcquisition();
// Forgets the tick's state, as at process start.
void T_NMEA_vResetSupervision();

// The NMEA task's pauses between commands to a receiver; tests replace them.
void T_NMEA_vPause(TICKS tMillis);
void T_NMEA_vSetPauseHook(void (*pfnPause)(TICKS));
// Waits until the channel has sent its transmit queue (looked at every
// 100 ms, bounded), then 100 ms more.
void T_NMEA_vDrainTransmit(U8 u8Channel);
