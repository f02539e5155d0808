// libFuzzer target: what the SD card driver reads of a card when the card
// task asks it to mount one. The input holds six sections separated by a
// line "--": the card's folder name under its host controller (after
// "mmc1:"), its block device entry (after "mmcblk"), the contents of the
// whole-device node and of the partition node (a first line "@CARD" stands
// for the card's folder), the "cid" file and the "type" file. They are laid
// out under a private host root (TOLVEX_HOST_ROOT); the driver finds, mounts,
// reads and unmounts the card. Whatever they hold, the slot's record stays
// consistent and a CID that is not 32 hexadecimal digits keeps the last one.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "platform/dd_sd.h"
#include "runtime/l_options.h"

namespace {

constexpr U32 SLOT = 0;  // host controller mmc1
std::string s_sRoot;
std::string s_sCard;

// A directory entry name: no '/' or NUL, at most 200 bytes.
std::string sEntryName(std::string_view s) {
  std::string sName(s.substr(0, 200));
  for (char& c : sName) {
    if (c == '/' || c == '\0') c = '_';
  }
  return sName;
}

std::string sNode(std::string_view s) {
  if (s.substr(0, 5) == "@CARD") return s_sCard + std::string(s.substr(5));
  return std::string(s);
}

bool bHexCid(std::string_view s, U8 au8[16]) {
  if (s.size() < 32) return false;
  for (size_t i = 0; i < 32; ++i) {
    if (!isxdigit(static_cast<unsigned char>(s[i]))) return false;
  }
  for (size_t i = 0; i < 16; ++i) au8[i] = static_cast<U8>(std::stoul(std::string(s.substr(2 * i, 2)), nullptr, 16));
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  opt_nolog = TRUE;
  s_sRoot = FUZZ_sTempDir() + "/root";
  s_sCard = FUZZ_sTempDir() + "/card";
  (void)FUZZ_bMakeDirs(s_sCard);
  setenv("TOLVEX_HOST_ROOT", s_sRoot.c_str(), 1);
  DD_SD_vSetTimings(0, 0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto parts = FUZZ_vSplit(data, size, "\n--\n", 6);
  FUZZ_vClearDir(s_sRoot);
  const std::string sHost = s_sRoot + "/sys/class/mmc_host/mmc1/mmc1:" + sEntryName(parts[0]);
  (void)FUZZ_bMakeDirs(sHost + "/block/mmcblk" + sEntryName(parts[1]));
  (void)FUZZ_bWriteFile(s_sRoot + "/dev/mmcblk1", sNode(parts[2]));
  (void)FUZZ_bWriteFile(s_sRoot + "/dev/mmcblk1p1", sNode(parts[3]));
  (void)FUZZ_bWriteFile(sHost + "/cid", parts[4]);
  (void)FUZZ_bWriteFile(sHost + "/type", parts[5]);

  U8 au8Before[16];
  DD_SD_vGetCID(SLOT, au8Before);
  const BOOLEAN bMounted = DD_SD_bInitCard(SLOT);
  const SD_STATUS* ps = DD_SD_psGetStatus(SLOT);
  if (strnlen(ps->cFullName, sizeof ps->cFullName) == sizeof ps->cFullName) __builtin_trap();
  if (strnlen(ps->dir_name, sizeof ps->dir_name) == sizeof ps->dir_name) __builtin_trap();
  if (bMounted) {
    if (DD_SD_eReadCardType(SLOT) != SD_CARD_PRESENT) __builtin_trap();
    U8 au8Expected[16];
    if (!bHexCid(parts[4], au8Expected)) memcpy(au8Expected, au8Before, sizeof au8Expected);
    U8 au8After[16];
    DD_SD_vGetCID(SLOT, au8After);
    if (memcmp(au8After, au8Expected, sizeof au8After) != 0) __builtin_trap();
  }
  DD_SD_vUmount(SLOT);
  if (DD_SD_eReadCardType(SLOT) != NO_CARD_PRESENT || DD_SD_bIsHardwareWriteEnabled(SLOT)) __builtin_trap();
  return 0;
}
