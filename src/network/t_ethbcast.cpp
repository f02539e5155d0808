// NMEA 2000 broadcast receiver. Thread: task 62. The task waits for the
// system state and stays in one mode: receiving (normal run, code update) or
// simulating (simulation, store demonstration).
//
// The GPS source table, the selected source and the last position are shared
// with the Ethernet task and the NMEA 2000 data sources, which call in while
// holding their own locks (82 and 95). They are guarded by one lock of this
// module, and no call leaves this module while it is held, so it never
// orders itself against those two; a position is read whole under it.
#include "network/t_ethbcast.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_network.h"
#include "instruments/u_nmea_adaptor.h"
#include "n2k/nmea2k_source_standin.h"
#include "network/t_ethbcast_sim.h"
#include "network/t_ethernet_sources.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/l_testreset.h"
#include "runtime/l_timer.h"
#include "runtime/system_state.h"

namespace {

constexpr TICKS RETRY_MS = 500;
constexpr int POLL_WAIT_MS = 100;
constexpr U32 RECEIVE_BUFFER_SIZE = 1024;
constexpr TICKS SIM_PERIOD_MS = 100;
constexpr U32 SIM_ENTRIES = 333;
constexpr U32 SIM_EMPTY = 1;
constexpr U32 TEXT = ETH_SOURCE_INFO_SIZE;

struct GPS_INFOMATION {
  char name[TEXT];
  U32 u32serial;
  U8 u8slot;
  U32 u32LastUpdate;
  BOOLEAN bAvail;
};

struct POSITION {
  double dLat, dLon;
};

// Where the task starts before any position was heard.
constexpr POSITION START_POSITION = {26.3041, 78.47445};
// The simulated GPS's position.
constexpr POSITION SIM_POSITION = {26.30124, -78.47445};

std::mutex s_GpsLock;
GPS_INFOMATION s_GPSinfo[ETHBCAST_GPS_SOURCES];
U8 s_u8GPSNum = 0;
U8 s_u8SelectedGPS = ETHBCAST_NO_GPS;
char s_pSelectedGPSName[TEXT];
POSITION s_GpsPosition = START_POSITION;
// Counts changes of the table's membership, so that a choice made from a
// copy is not applied to a table that changed meanwhile.
U32 s_u32TableGeneration = 0;

// The broadcast socket, -1 while the receiver has none open.
std::atomic<int> s_sockBroadcast{-1};
std::atomic<int> s_sockReceive{-1};
std::atomic<U16> s_u16Port{ETHBCAST_PORT};
std::atomic<U16> s_u16BoundPort{0};
std::atomic<U32> s_u32BindFailures{0};
std::atomic<U32> s_au32Dropped[ETH_ITEM_CHECKS];
std::atomic<U32 (*)()> s_pfnNow{nullptr};

U8 s_au8Receive[RECEIVE_BUFFER_SIZE];

// Simulation state: the simulation task alone changes it (tests read the
// tick count while it runs).
struct DATAID_FCID_MAP {
  U32 dataid;
  DATA_TYPE datatype;
  FOURCHARID registered_fcid;
  float increment, direction, min, max, value;
  U16 interval;
};
DATAID_FCID_MAP s_ID_MAP[SIM_ENTRIES];
U16 s_u16registeredID_num = SIM_EMPTY;
std::atomic<U32> sim_counter{0};
std::atomic<BOOLEAN> s_bSimulationMode{FALSE};
BOOLEAN s_bSimInited = FALSE;
BOOLEAN s_bSimGpsSelected = FALSE;

// Sleeps in short slices and ends the task when its end was asked for: the
// task leaves only at these points, never cancelled inside a socket call.
void vPause(TICKS tMillis) {
  for (TICKS t = 0; t < tMillis; t += POLL_WAIT_MS) {
    L_CLOCK_Sleep(POLL_WAIT_MS);
    L_TASK_vExitIfTerminated();
  }
}

U32 u32Now() {
  U32 (*pfn)() = s_pfnNow.load();
  return pfn != nullptr ? pfn() : H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
}

void vCloseSocket(std::atomic<int>& fd) {
  const int n = fd.exchange(-1);
  if (n >= 0) close(n);
}

// ---- GPS table ----

struct GPS_EVENT {
  char acName[TEXT];
  U8 u8Slot;
  BOOLEAN bAvailable;
};

// Sends the table's changes of availability on: the lists grey or show the
// source, the GPS choice of the NMEA task follows its selected source.
void vReportGpsEvents(const GPS_EVENT* pEvents, U32 u32Events) {
  for (U32 i = 0; i < u32Events; ++i) {
    const GPS_EVENT& e = pEvents[i];
    T_ETHERNET_vHandleNMEA2kNetSourceStatus(e.bAvailable, e.u8Slot);
    if (NMEA2kSource_bIsSelectedNMEA2kGPS(static_cast<DATA_ID>(ETH_DI_POSITION_1), e.acName) &&
        U_NMEA_Adaptor_bNMEA2kGPSSelected()) {
      (void)H_DATABASE_bUpdateValueU32(KEY_SGPP, e.bAvailable ? P_NMEA2K_GPS : P_NVR, P_NORMAL);
    }
    T_ETHBCAST_vSwtichGPS();
  }
}

// A position item from the source: stamps it, brings it back when it was
// lost, and declares lost every source silent for longer than 5 s.
void vFollowGpsSources(const char* pcSource, U32 u32Now) {
  GPS_EVENT aEvents[ETHBCAST_GPS_SOURCES * 2];
  U32 u32Events = 0;
  {
    const std::lock_guard<std::mutex> lock(s_GpsLock);
    for (U32 i = 0; i < s_u8GPSNum; ++i) {
      GPS_INFOMATION& g = s_GPSinfo[i];
      if (memcmp(g.name, pcSource, TEXT) != 0) continue;
      if (!g.bAvail) {
        GPS_EVENT& e = aEvents[u32Events++];
        memcpy(e.acName, g.name, TEXT);
        e.u8Slot = g.u8slot;
        e.bAvailable = TRUE;
        g.bAvail = TRUE;
      }
      g.u32LastUpdate = u32Now;
      break;
    }
    for (U32 i = 0; i < s_u8GPSNum; ++i) {
      GPS_INFOMATION& g = s_GPSinfo[i];
      if (!g.bAvail || H_TICK_u32ElapsedTime(g.u32LastUpdate, u32Now) <= ETHBCAST_GPS_SILENCE_MS) continue;
      GPS_EVENT& e = aEvents[u32Events++];
      memcpy(e.acName, g.name, TEXT);
      e.u8Slot = g.u8slot;
      e.bAvailable = FALSE;
      g.bAvail = FALSE;
    }
  }
  vReportGpsEvents(aEvents, u32Events);
}

// ---- receiving ----

bool bOpenBroadcastSocket() {
  if (s_sockBroadcast.load() >= 0) return true;
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) return false;
  const int nOn = 1;
  if (setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &nOn, sizeof nOn) != 0) {
    close(fd);
    return false;
  }
  s_sockBroadcast = fd;
  return true;
}

// The receive socket bound to the port; -1 when it could not be opened or
// bound (the caller retries after a pause).
int nOpenReceiveSocket() {
  const int fd = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  if (fd < 0) return -1;
  const int nOn = 1;
  (void)setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &nOn, sizeof nOn);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(INADDR_ANY);
  sa.sin_port = htons(s_u16Port.load());
  if (bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
    // Retried after a pause: another program may hold the port for a while.
    if (s_u32BindFailures.fetch_add(1) == 0) {
      log_me("ETHBCAST: bind to port %u failed (%d)\r\n", static_cast<unsigned>(s_u16Port.load()), errno);
    }
    close(fd);
    return -1;
  }
  socklen_t n = sizeof sa;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &n) == 0) s_u16BoundPort = ntohs(sa.sin_port);
  return fd;
}

void vReceiveLoop() {
  for (;;) {
    while (!T_ETHERNET_bIsAddressReady()) vPause(RETRY_MS);
    vPause(RETRY_MS);
    (void)bOpenBroadcastSocket();
    const int fd = nOpenReceiveSocket();
    if (fd < 0) {
      vPause(RETRY_MS);
      continue;
    }
    s_sockReceive = fd;
    for (;;) {
      pollfd p{fd, POLLIN, 0};
      const int nReady = poll(&p, 1, POLL_WAIT_MS);
      if (L_TASK_bMyEndRequested()) {
        vCloseSocket(s_sockReceive);
        L_TASK_vExitIfTerminated();
      }
      if (nReady == 0 || (nReady < 0 && errno == EINTR)) continue;
      ssize_t n = -1;
      if (nReady > 0) {
        do {
          n = recv(fd, s_au8Receive, sizeof s_au8Receive, 0);
        } while (n < 0 && errno == EINTR);
      }
      // An empty datagram is malformed input, dropped and counted below; only
      // a failing socket is opened afresh.
      if (n < 0) {
        log_me("wrong packet got:%d\r\n", static_cast<int>(n));
        break;
      }
      (void)T_ETHBCAST_eHandleDatagram(s_au8Receive, static_cast<U32>(n));
    }
    s_u16BoundPort = 0;
    vCloseSocket(s_sockReceive);
    vCloseSocket(s_sockBroadcast);
    vPause(RETRY_MS);
  }
}

// ---- simulation ----

void vFillSimulation() {
  for (U32 i = 1; i < SIM_ROWS; ++i) {
    const DATAID_TABLE& r = data_id_setting[i];
    DATAID_FCID_MAP& m = s_ID_MAP[i];
    m.dataid = r.dataid;
    m.datatype = r.datatype;
    m.registered_fcid = 0xFFFFFFFE;
    m.increment = r.increment;
    m.direction = 1.0f;
    m.min = r.start < r.end ? r.start : r.end;
    m.max = r.start < r.end ? r.end : r.start;
    m.value = r.start;
    m.interval = r.interval;
    if ((r.dataid == ETH_DI_POSITION_1 || r.dataid == ETH_DI_POSITION_2) &&
        (r.datatype == D_POSITION_LAT || r.datatype == D_POINTER)) {
      const std::lock_guard<std::mutex> lock(s_GpsLock);
      s_GpsPosition = SIM_POSITION;
    }
  }
  s_u16registeredID_num = static_cast<U16>(SIM_ROWS);
}

U32 u32SimulatedValue(const DATAID_FCID_MAP& m) {
  U32 u32 = 0;
  if (m.dataid == ETH_DI_POSITION_1) {
    float fLat;
    {
      const std::lock_guard<std::mutex> lock(s_GpsLock);
      fLat = static_cast<float>(s_GpsPosition.dLat);
    }
    memcpy(&u32, &fLat, sizeof u32);
  } else if (m.datatype == D_UNSIGNED32) {
    u32 = m.value > 0.0f ? static_cast<U32>(m.value) : 0u;
  } else {
    memcpy(&u32, &m.value, sizeof u32);
  }
  return u32;
}

void vSimulationLoop() {
  TIMER_INFO* pTimer = L_TIMER_Allocate();
  (void)L_TIMER_Start(pTimer, SIM_PERIOD_MS, SIM_PERIOD_MS, SEMA_SIMULATION_TIMER);
  for (;;) {
    (void)L_SEMA_Wait(SEMA_SIMULATION_TIMER);
    L_TASK_vExitIfTerminated();
    T_ETHBCAST_vSimulationTick();
  }
}

// The system state once it is one the task runs in.
U32 u32AwaitState() {
  for (;;) {
    U32 u32State = 0;
    BOOLEAN bValid = FALSE;
    if (H_DATABASE_bFetchU32(KEY_CCST, &u32State, &bValid) && bValid &&
        (u32State == STATE_NORMAL_RUN || u32State == STATE_UPDATING_CODE || u32State == STATE_SIMULATION ||
         u32State == STATE_POINT_OF_SALE)) {
      return u32State;
    }
    vPause(RETRY_MS);
  }
}

}  // namespace

void T_ETHBCAST_vMain() {
  // The task ends itself at its pauses (tests end every task after each test).
  (void)pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, nullptr);
  {
    const std::lock_guard<std::mutex> lock(s_GpsLock);
    s_GpsPosition = START_POSITION;
  }
  const U32 u32State = u32AwaitState();
  if (u32State == STATE_NORMAL_RUN || u32State == STATE_UPDATING_CODE) {
    (void)H_DATABASE_bUpdateValueBoolean(KEY_CSIM, FALSE, P_NORMAL);
    vReceiveLoop();
  } else {
    (void)H_DATABASE_bUpdateValueBoolean(KEY_CSIM, TRUE, P_NORMAL);
    vSimulationLoop();
  }
}

ETH_ITEM_CHECK T_ETHBCAST_eHandleDatagram(const U8* pu8Datagram, U32 u32Length) {
  ETH_DATA_ITEM item;
  const ETH_ITEM_CHECK e = U_ETHBCAST_eDecode(pu8Datagram, u32Length, &item);
  if (e != ETH_ITEM_OK) {
    s_au32Dropped[e].fetch_add(1, std::memory_order_relaxed);
    return e;
  }
  const DATA_ID id = static_cast<DATA_ID>(item.u32DataId);
  if (NMEA2kSource_bCheckNMEA2KGateway(id, item.u32Value, item.acSourceInfo)) return e;
  // Set afresh for every item, so that a source the list refused never
  // inherits the previous item's index.
  U32 u32Index = 0xFFFFFFFF;
  U8 u8Instances = 0;
  (void)NMEA2kSource_bSaveSource(id, item.acSourceInfo, &u32Index, &u8Instances);
  (void)NMEA2kSource_bUpdateData(u32Index, u8Instances, id, item.eDataType, item.u32Value);
  bool bSelected;
  {
    const std::lock_guard<std::mutex> lock(s_GpsLock);
    bSelected = s_pSelectedGPSName[0] != '\0' && memcmp(s_pSelectedGPSName, item.acSourceInfo, TEXT) == 0;
    if (bSelected && (item.u32DataId == ETH_DI_POSITION_1 || item.u32DataId == ETH_DI_POSITION_2)) {
      float f;
      memcpy(&f, &item.u32Value, sizeof f);
      (item.u32DataId == ETH_DI_POSITION_1 ? s_GpsPosition.dLat : s_GpsPosition.dLon) = f;
    }
  }
  if (bSelected) {
    U_NMEA_Adaptor_vDataAdapt(FALSE, id, 0, &item.u32Value, item.eDataType, item.acSourceInfo);
  }
  const U32 u32Tick = u32Now();
  (void)NMEA2kSource_bDataRefresh(u32Tick);
  if (item.u32DataId == ETH_DI_POSITION_1) vFollowGpsSources(item.acSourceInfo, u32Tick);
  return e;
}

void T_ETHBCAST_vAddGPSinfo(const char* pcName, U32 u32Serial, U8 u8Slot) {
  if (pcName == nullptr) return;
  // The text as a 64-byte block, NUL-padded, as the receiver compares it.
  char acName[TEXT] = {};
  memcpy(acName, pcName, strnlen(pcName, TEXT));
  bool bFull = false;
  {
    const std::lock_guard<std::mutex> lock(s_GpsLock);
    for (U32 i = 0; i < s_u8GPSNum; ++i) {
      if (memcmp(s_GPSinfo[i].name, acName, TEXT) == 0) return;
    }
    bFull = s_u8GPSNum >= ETHBCAST_GPS_SOURCES;
    if (!bFull) {
      GPS_INFOMATION& g = s_GPSinfo[s_u8GPSNum++];
      memcpy(g.name, acName, TEXT);
      g.u32serial = u32Serial;
      g.u8slot = u8Slot;
      g.u32LastUpdate = u32Now();
      g.bAvail = TRUE;
      ++s_u32TableGeneration;
    }
  }
  if (bFull) log_me("ETHBCAST: GPS table full, source ignored\r\n");
}

void T_ETHBCAST_vSwtichGPS() {
  GPS_INFOMATION aCopy[ETHBCAST_GPS_SOURCES];
  U32 u32Count, u32Generation;
  U8 u8Selected;
  {
    const std::lock_guard<std::mutex> lock(s_GpsLock);
    u32Count = s_u8GPSNum;
    memcpy(aCopy, s_GPSinfo, sizeof aCopy);
    u8Selected = s_u8SelectedGPS;
    u32Generation = s_u32TableGeneration;
  }
  if (u32Count == 0) return;
  const BOOLEAN bN2kChosen = U_NMEA_Adaptor_bNMEA2kGPSSelected();
  U32 u32Candidate = ETHBCAST_NO_GPS;
  for (U32 i = 0; i < u32Count; ++i) {
    if (!aCopy[i].bAvail) continue;
    if (bN2kChosen && NMEA2kSource_bIsSelectedNMEA2kGPS(static_cast<DATA_ID>(ETH_DI_POSITION_1), aCopy[i].name)) {
      u32Candidate = i;
      break;
    }
    if (u32Candidate == ETHBCAST_NO_GPS || aCopy[i].u32serial > aCopy[u32Candidate].u32serial) u32Candidate = i;
  }
  if (u32Candidate == ETHBCAST_NO_GPS || u32Candidate == u8Selected) return;
  {
    const std::lock_guard<std::mutex> lock(s_GpsLock);
    if (s_u32TableGeneration != u32Generation) return;
    s_u8SelectedGPS = static_cast<U8>(u32Candidate);
    memcpy(s_pSelectedGPSName, aCopy[u32Candidate].name, TEXT);
  }
  char acName[TEXT + 1];
  memcpy(acName, aCopy[u32Candidate].name, TEXT);
  acName[TEXT] = '\0';
  NMEA2kSource_vSelectNMEA2kGPS(acName, FALSE);
}

BOOLEAN T_ETHBCAST_bFetctNMEA2kPosition(float* pfLat, float* pfLon) {
  if (!NMEA2kSource_bGPSAvailable()) return FALSE;
  const std::lock_guard<std::mutex> lock(s_GpsLock);
  *pfLat = static_cast<float>(s_GpsPosition.dLat);
  *pfLon = static_cast<float>(s_GpsPosition.dLon);
  return TRUE;
}

void T_ETHBCAST_vRestoreDefault() {
  const std::lock_guard<std::mutex> lock(s_GpsLock);
  s_u8GPSNum = 0;
  s_u8SelectedGPS = ETHBCAST_NO_GPS;
  memset(s_pSelectedGPSName, 0, sizeof s_pSelectedGPSName);
  ++s_u32TableGeneration;
}

BOOLEAN T_ETHBCAST_bBroadcastData(const void* pData, U32 u32Length, U16 u16Port) {
  const int fd = s_sockBroadcast.load();
  if (u32Length == 0 || pData == nullptr || fd < 0) return FALSE;
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(INADDR_BROADCAST);
  sa.sin_port = htons(u16Port);
  ssize_t n;
  do {
    n = sendto(fd, pData, u32Length, 0, reinterpret_cast<const sockaddr*>(&sa), sizeof sa);
  } while (n < 0 && errno == EINTR);
  return n == static_cast<ssize_t>(u32Length) ? TRUE : FALSE;
}

BOOLEAN T_SIMULATION_bGetSimulationMode() { return s_bSimulationMode.load(); }

void T_SIMULATION_vClearIDMAP() {
  memset(s_ID_MAP, 0, sizeof s_ID_MAP);
  s_u16registeredID_num = SIM_EMPTY;
}

void T_ETHBCAST_vSimulationTick() {
  if (!s_bSimInited) {
    s_bSimInited = TRUE;
    s_bSimulationMode = TRUE;
  }
  if (s_u16registeredID_num == SIM_EMPTY) vFillSimulation();
  const U32 u32Tick = ++sim_counter;
  for (U32 i = 0; i + 1 < SIM_ROWS; ++i) {
    DATAID_FCID_MAP& m = s_ID_MAP[i];
    if (m.increment == 0.0f) continue;
    if (m.interval != 0 && u32Tick % m.interval == 0) {
      const float f = m.value + m.increment * m.direction;
      if (f > m.max) {
        m.value = m.max;
        m.direction = -1.0f;
      } else if (f < m.min) {
        m.value = m.min;
        m.direction = 1.0f;
      } else {
        m.value = f;
      }
    }
    const DATAID_TABLE& r = data_id_setting[i];
    char acName[TEXT];
    memcpy(acName, SIM_DEVICE_NAME[r.device], TEXT);
    U32 u32Index = 0xFFFFFFFF;
    U8 u8Instances = 0;
    const DATA_ID id = static_cast<DATA_ID>(r.dataid);
    (void)NMEA2kSource_bSaveSource(id, acName, &u32Index, &u8Instances);
    if (!s_bSimGpsSelected && r.dataid == DI_SPEED_OVER_GROUND_GPS_SPEED) {
      s_bSimGpsSelected = TRUE;
      NMEA2kSource_vSelectNMEA2kGPS(acName, FALSE);
    }
    (void)NMEA2kSource_bUpdateData(u32Index, u8Instances, id, r.datatype, u32SimulatedValue(m));
  }
}

U32 T_ETHBCAST_u32GpsSources() {
  const std::lock_guard<std::mutex> lock(s_GpsLock);
  return s_u8GPSNum;
}

BOOLEAN T_ETHBCAST_bGpsSource(U32 u32Index, ETHBCAST_GPS_VIEW* pView) {
  const std::lock_guard<std::mutex> lock(s_GpsLock);
  if (u32Index >= s_u8GPSNum) return FALSE;
  const GPS_INFOMATION& g = s_GPSinfo[u32Index];
  memcpy(pView->acName, g.name, TEXT);
  pView->acName[TEXT] = '\0';
  pView->u32Serial = g.u32serial;
  pView->u8Slot = g.u8slot;
  pView->bAvail = g.bAvail;
  return TRUE;
}

U8 T_ETHBCAST_u8SelectedGps() {
  const std::lock_guard<std::mutex> lock(s_GpsLock);
  return s_u8SelectedGPS;
}

void T_ETHBCAST_vLastPosition(double* pdLat, double* pdLon) {
  const std::lock_guard<std::mutex> lock(s_GpsLock);
  *pdLat = s_GpsPosition.dLat;
  *pdLon = s_GpsPosition.dLon;
}

U32 T_ETHBCAST_u32Dropped(ETH_ITEM_CHECK eReason) {
  return eReason < ETH_ITEM_CHECKS ? s_au32Dropped[eReason].load() : 0;
}

float T_ETHBCAST_fSimulationValue(U32 u32Entry) { return u32Entry < SIM_ENTRIES ? s_ID_MAP[u32Entry].value : 0.0f; }

U32 T_ETHBCAST_u32SimulationTicks() { return sim_counter.load(); }

void T_ETHBCAST_vSetClock(U32 (*pfnNowMs)()) { s_pfnNow = pfnNowMs; }

void T_ETHBCAST_vSetPort(U16 u16Port) { s_u16Port = u16Port; }

U16 T_ETHBCAST_u16BoundPort() { return s_u16BoundPort.load(); }

U32 T_ETHBCAST_u32BindFailures() { return s_u32BindFailures.load(); }

void T_ETHBCAST_vTestReset() {
  vCloseSocket(s_sockReceive);
  vCloseSocket(s_sockBroadcast);
  s_u16BoundPort = 0;
  s_u32BindFailures = 0;
  s_u16Port = ETHBCAST_PORT;
  s_pfnNow = nullptr;
  for (std::atomic<U32>& a : s_au32Dropped) a = 0;
  {
    const std::lock_guard<std::mutex> lock(s_GpsLock);
    memset(s_GPSinfo, 0, sizeof s_GPSinfo);
    s_u8GPSNum = 0;
    s_u8SelectedGPS = ETHBCAST_NO_GPS;
    memset(s_pSelectedGPSName, 0, sizeof s_pSelectedGPSName);
    s_GpsPosition = START_POSITION;
    ++s_u32TableGeneration;
  }
  T_SIMULATION_vClearIDMAP();
  sim_counter = 0;
  s_bSimulationMode = FALSE;
  s_bSimInited = FALSE;
  s_bSimGpsSelected = FALSE;
}

TEST_RESET(TEST_RESET_LINKS, T_ETHBCAST_vTestReset);
