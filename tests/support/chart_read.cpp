#include "chart_read.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "test_support.h"

TestChartFile::TestChartFile(const std::vector<U8>& bytes, CHART_FILETYPE eType)
    : m_sDir(TEST_sTempDir()), m_sPath(m_sDir + "/CHART.NV2") {
  FILE* pf = fopen(m_sPath.c_str(), "wb");
  if (pf == nullptr) return;
  const bool bOk = bytes.empty() || fwrite(bytes.data(), 1, bytes.size(), pf) == bytes.size();
  if (fclose(pf) != 0 || !bOk) return;
  const U32 u32Slot = U_CHART_CACHE_u32OpenChartFile(DEVICE_MMC, m_sPath.c_str(), eType);
  m_s32Id = u32Slot == U_CHART_CACHE_NO_SLOT ? -1 : static_cast<S32>(u32Slot);
}

TestChartFile::~TestChartFile() {
  if (m_s32Id >= 0) U_CHART_CACHE_vCloseChartFile(static_cast<U32>(m_s32Id));
  (void)unlink(m_sPath.c_str());
  (void)rmdir(m_sDir.c_str());
}

BOOLEAN TEST_CHART_bGuarded(void (*pfBody)(void*), void* pvBody) { return U_CHART_CACHE_bGuarded(pfBody, pvBody); }
