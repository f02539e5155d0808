// STAND-IN for the 3D chart view's picture dump: the 3D view draws into the
// graphics plane, so its picture is the plane's memory. Black when the plane
// cannot be reached.
#include "t_chart_3d_standin.h"

#include <cstring>

#include "platform/host/h_fbdev.h"

void T_CHART_3D_vDumpActiveDisplayBuffer(U32* pu32Buffer) {
  constexpr size_t BYTES = 800u * 480u * 2u;
  if (pu32Buffer == nullptr) return;
  const int nFd = H_FBDEV_nOpen("/dev/fb0", 0);
  const void* pvPlane = nFd >= 0 ? H_FBDEV_pvMap(nFd, BYTES) : nullptr;
  if (pvPlane != nullptr) {
    std::memcpy(pu32Buffer, pvPlane, BYTES);
    (void)H_FBDEV_nUnmap(const_cast<void*>(pvPlane), BYTES);
  } else {
    std::memset(pu32Buffer, 0, BYTES);
  }
  if (nFd >= 0) (void)H_FBDEV_nClose(nFd);
}
