// Writer of a lake-chart card folder from a generated lake basin (see
// tests/support/lakecard_writer.h), for fixtures, fuzz seeds and trying the
// engine by hand.
//
// Usage: gen_lakecard FOLDER [options]
//   --prefix XY       map prefix of the file names (default mn)
//   --zone N          UTM zone (default 15)
//   --south           hemisphere 0 (a 28-byte set-up file)
//   --origin E,N      south-west corner of the grids, UTM metres
//   --tile N          tile side in pixels (default 256; the lake keeps its size)
//   --name TEXT       card name, at most 12 characters
//   --tuning FILE     copies FILE as the card's CorvaneParm.txt
//   --lltran          adds an LLTRAN.txt of 4 x 4 cells shifting points 1 m east
// Exit status 0, 1 for bad usage, 2 when a file cannot be written.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "lakecard_writer.h"

namespace {

int Usage(const char* pcWhy) {
  fprintf(stderr,
          "gen_lakecard: %s\nusage: gen_lakecard FOLDER [--prefix XY] [--zone N] [--south] [--origin E,N] "
          "[--tile N] [--name TEXT] [--tuning FILE] [--lltran]\n",
          pcWhy);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argv[1][0] == '-') return Usage("no folder");
  std::string sFolder = argv[1];
  if (sFolder.back() != '/') sFolder += '/';
  long lTile = 256;
  for (int i = 2; i < argc; ++i) {
    if (strcmp(argv[i], "--tile") == 0 && i + 1 < argc) lTile = strtol(argv[++i], nullptr, 10);
  }
  if (lTile < 8 || lTile > 1024) return Usage("tile side out of 8 ... 1024");
  lakecard::CARD card = lakecard::DefaultCard(sFolder, static_cast<S32>(lTile));
  bool bLltran = false;
  for (int i = 2; i < argc; ++i) {
    const std::string s = argv[i];
    const bool bValue = i + 1 < argc;
    if (s == "--prefix" && bValue) {
      card.sPrefix = argv[++i];
      if (card.sPrefix.size() != 2) return Usage("the prefix has two characters");
    } else if (s == "--zone" && bValue) {
      card.s32Zone = static_cast<S32>(strtol(argv[++i], nullptr, 10));
      if (card.s32Zone < 1 || card.s32Zone > 60) return Usage("zone out of 1 ... 60");
    } else if (s == "--south") {
      card.s32Hemisphere = 0;
      card.s32SetupSize = 28;
    } else if (s == "--origin" && bValue) {
      long lE = 0, lN = 0;
      if (sscanf(argv[++i], "%ld,%ld", &lE, &lN) != 2) return Usage("origin is E,N");
      const double dE = card.basin.dCentreE - card.s32OriginE, dN = card.basin.dCentreN - card.s32OriginN;
      card.s32OriginE = static_cast<S32>(lE);
      card.s32OriginN = static_cast<S32>(lN);
      card.basin.dCentreE = lE + dE;
      card.basin.dCentreN = lN + dN;
    } else if (s == "--tile" && bValue) {
      ++i;
    } else if (s == "--name" && bValue) {
      card.sName = argv[++i];
    } else if (s == "--tuning" && bValue) {
      std::ifstream f(argv[++i], std::ios::binary);
      if (!f) return Usage("tuning file not readable");
      std::stringstream ss;
      ss << f.rdbuf();
      card.sTuning = ss.str();
    } else if (s == "--lltran") {
      bLltran = true;
    } else {
      return Usage(("unknown option " + s).c_str());
    }
  }
  if (!lakecard::bWriteCard(card)) {
    fprintf(stderr, "gen_lakecard: cannot write %s\n", sFolder.c_str());
    return 2;
  }
  if (bLltran && !lakecard::bWriteLltran(sFolder + "LLTRAN.txt", 4, 200, 1024.0, card.s32OriginE, card.s32OriginN,
                                         1.0, 0.0)) {
    fprintf(stderr, "gen_lakecard: cannot write LLTRAN.txt\n");
    return 2;
  }
  return 0;
}
