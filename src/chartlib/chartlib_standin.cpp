// STAND-IN for the presentation's tables and switches.
#include "chartlib/chartlib_standin.h"

#include <atomic>

void plt_InstallPatternsAndBitmaps() {}

namespace {
std::atomic<BOOLEAN> s_bCreekBeds{TRUE};
std::atomic<BOOLEAN> s_bNatureOfSeabed{FALSE};
}  // namespace

void pl_CreekBedsOn(BOOLEAN bOn) { s_bCreekBeds = bOn ? TRUE : FALSE; }
void pl_NatureOfSeabedOn(BOOLEAN bOn) { s_bNatureOfSeabed = bOn ? TRUE : FALSE; }
BOOLEAN PL_STANDIN_bCreekBedsOn() { return s_bCreekBeds.load(); }
BOOLEAN PL_STANDIN_bNatureOfSeabedOn() { return s_bNatureOfSeabed.load(); }
