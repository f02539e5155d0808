// Expected pixels drawn as text: rows top first, '#' a lit pixel, any other
// character an unlit one; the first character of the first row is device
// pixel (x, row).
#pragma once

#include <cstring>
#include <vector>

#include "gr_fixture.h"

inline PIXELS GR_pixArt(SINT x, SINT row, const std::vector<const char*>& rows) {
  PIXELS s;
  SINT r = row;
  for (const char* pc : rows) {
    for (SINT k = 0; pc[k] != '\0'; ++k) {
      if (pc[k] == '#') s.insert({x + k, r});
    }
    ++r;
  }
  return s;
}
