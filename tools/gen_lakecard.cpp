// Writer of a lake-chart card folder from a generated lake basin, with its
// objects, names, texts, symbol lists and contour labels (see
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
//   --lltran N        adds an LLTRAN.txt of N x N cells of 1024 m (records of 160
//                     bytes) shifting points 1 m east
//   --tile-image G,C FILE  writes the bitmap image of cell C of grid index G
//                     as the tile file holds it (after unpacking)
//   --symbol FILE     writes a 7 x 5 top-down 8-bit symbol of five colours
//   --symbols KIND    the symbol depth list: wide (symls2.bin, default),
//                     narrow (symlst.bin) or none
// Exit status 0, 1 for bad usage, 2 when a file cannot be written.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lakecard_writer.h"

namespace {

int Usage(const char* pcWhy) {
  fprintf(stderr,
          "gen_lakecard: %s\nusage: gen_lakecard FOLDER [--prefix XY] [--zone N] [--south] [--origin E,N] "
          "[--tile N] [--name TEXT] [--tuning FILE] [--lltran N] [--tile-image G,C FILE] [--symbol FILE] "
          "[--symbols wide|narrow|none]\n",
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
  long lLltran = 0;
  long lImageGrid = -1, lImageCell = -1;
  std::string sImage, sSymbol;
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
    } else if (s == "--lltran" && bValue) {
      lLltran = strtol(argv[++i], nullptr, 10);
      if (lLltran < 1 || lLltran > 100) return Usage("lltran cells out of 1 ... 100");
    } else if (s == "--tile-image" && i + 2 < argc) {
      if (sscanf(argv[++i], "%ld,%ld", &lImageGrid, &lImageCell) != 2) return Usage("tile image is G,C FILE");
      sImage = argv[++i];
    } else if (s == "--symbol" && bValue) {
      sSymbol = argv[++i];
    } else if (s == "--symbols" && bValue) {
      const std::string sKind = argv[++i];
      if (sKind == "wide") {
        card.eSymbolList = lakecard::SYMBOL_LIST::WIDE;
      } else if (sKind == "narrow") {
        card.eSymbolList = lakecard::SYMBOL_LIST::NARROW;
      } else if (sKind == "none") {
        card.eSymbolList = lakecard::SYMBOL_LIST::NONE;
      } else {
        return Usage("symbols are wide, narrow or none");
      }
    } else {
      return Usage(("unknown option " + s).c_str());
    }
  }
  if (!lakecard::bWriteCard(card)) {
    fprintf(stderr, "gen_lakecard: cannot write %s\n", sFolder.c_str());
    return 2;
  }
  if (lLltran > 0 && !lakecard::bWriteLltran(sFolder + "LLTRAN.txt", static_cast<S32>(lLltran), 160, 1024.0,
                                              card.s32OriginE, card.s32OriginN, 1.0, 0.0)) {
    fprintf(stderr, "gen_lakecard: cannot write LLTRAN.txt\n");
    return 2;
  }
  if (!sImage.empty()) {
    if (lImageGrid < 0 || lImageGrid >= static_cast<long>(card.grids.size()) || lImageCell < 0) {
      return Usage("no such grid index");
    }
    const lakecard::GRID& g = card.grids[static_cast<size_t>(lImageGrid)];
    if (lImageCell >= static_cast<long>(g.s32Cols) * g.s32Rows) return Usage("no such cell");
    card.bSkipLand = false;
    if (!lakecard::bWriteFile(sImage, lakecard::TileImage(card, static_cast<size_t>(lImageGrid),
                                                          static_cast<S32>(lImageCell)))) {
      fprintf(stderr, "gen_lakecard: cannot write %s\n", sImage.c_str());
      return 2;
    }
  }
  if (!sSymbol.empty()) {
    // A buoy-like mark: a ring of colour 1 round colour 2 on 0, a black dot.
    const std::vector<U8> pixels = {0, 1, 1, 1, 1, 1, 0, 1, 2, 2, 2, 2, 2, 1, 1, 2, 4, 3, 4, 2, 1,
                                    1, 2, 2, 2, 2, 2, 1, 0, 1, 1, 1, 1, 1, 0};
    const std::vector<U8> quads = {255, 0, 255, 0, 0, 0, 200, 0, 255, 255, 255, 0, 0, 0, 0, 0, 40, 40, 40, 0};
    if (!lakecard::bWriteBmp8(sSymbol, 7, 5, pixels, quads, 5, true)) {
      fprintf(stderr, "gen_lakecard: cannot write %s\n", sSymbol.c_str());
      return 2;
    }
  }
  return 0;
}
