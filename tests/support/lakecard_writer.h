// Writer of lake-chart card folders for tests, fixtures and the
// tolvex_gen_lakecard tool: from a generated lake basin (depths in card
// units over UTM metres) it writes the set-up file, grid definitions, tuning
// file, the tile files of every grid with their index levels and sub-file
// indexes (each tile a bitmap image, run-length coded, then LZO1X), and
// optionally an LLTRAN.txt correction file. Everything little-endian. It
// knows the formats from their descriptions only; it shares no code with the
// engine, so a test of one against the other checks both.
//
// Tile pixels: index 0 is land (a plain colour); index 1 + s is depth
// symbol s, symbols alternating contour lines (s = 2j: depth j x step) and
// the areas between them (s = 2k + 1: depths k x step to (k + 1) x step);
// the symbol depth list (symls2.bin or symlst.bin) gives them their depths.
//
// Besides tiles a card carries point objects (pnts.bin), grid objects per
// grid (<id>S.bin), city and lake names (cities.bin, lnames.bin), the long
// texts of objects (text.bin), symbol names (objlst.txt) and contour depth
// labels (ctext<letter>.bin with their sub-file index ctextX.bin), each
// file organised by the cells of one grid.
#pragma once

#include <string>
#include <vector>

#include "runtime/l_types.h"

namespace lakecard {

constexpr S32 BMP_HEADER = 54;
constexpr S32 PALETTE_BYTES = 1024;
constexpr S32 PIXEL_OFFSET = BMP_HEADER + PALETTE_BYTES;
constexpr U8 LAND = 0;

struct GRID {
  S32 s32Id;
  double dResolution;  // metres per pixel
  S32 s32Cols;
  S32 s32Rows;
  S32 s32SubFiles = 1;  // sub-files, as bands of columns lettered from 'A'
};

// A bowl-shaped lake: an ellipse of semi-axes (dRadiusE, dRadiusN) metres
// round the centre, s32MaxDepth deep at the middle, with a shoal rising to
// dShoalTop east of the centre. Land outside.
struct BASIN {
  double dCentreE;
  double dCentreN;
  double dRadiusE;
  double dRadiusN;
  double dMaxDepth = 40.0;
  double dShoalTop = 6.0;
  S32 s32Step = 5;  // depth units between contour lines
};

// A point object at a world position; a negative symbol makes it a grid
// object (a highway shield and the like).
struct POINT_OBJECT {
  S32 s32Id;  // key of its long text in text.bin
  S16 s16Symbol;
  S16 s16TextFlag;  // 0 no long text; 1 a chart text; other values a long text
  double dE;
  double dN;
  std::string sName;  // at most 64 characters
  S32 s32Grid = -1;   // grid objects: the grid index whose file holds it, -1 every grid
};

// A city (type 1) or lake (type 2) name.
struct NAME {
  S32 s32Population;
  S16 s16Type;
  double dE;
  double dN;
  std::string sCode;  // two characters: a lake's decimal code
  std::string sText;  // at most 68 characters
};

struct LONG_TEXT {
  S32 s32Id;
  std::string sText;
};

struct SYMBOL_NAME {
  S32 s32Symbol;
  std::string sName;
};

// A contour depth label: one record per character round the position, and a
// '!' record after them when it is drawn without the nearby-label filter.
struct CONTOUR_LABEL {
  std::string sDigits;
  double dE;
  double dN;
  S16 s16Angle;  // tenths of a degree
  S16 s16Size;
  bool bNoFilter = false;
};

// A line of lakelist.txt: name, county, latitude, longitude, width and
// height in metres, acres and type ("QM..." for high-definition lakes).
struct LAKE_ENTRY {
  std::string sName;
  std::string sCounty;
  double dLatitude;
  double dLongitude;
  S32 s32Width;
  S32 s32Height;
  S32 s32Acres;
  std::string sType;
};

// A glyph of a bitmap font file: one byte per pixel (non-zero ink), rows of
// width bytes, the bottom row first.
struct GLYPH {
  S32 s32Code;
  S32 s32Width;
  S32 s32Height;
  std::vector<U8> pixels;
};

// The free face the card fonts are rendered from.
constexpr const char* FONT_FACE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

enum class SYMBOL_LIST { WIDE, NARROW, NONE };  // symls2.bin, symlst.bin, neither

struct CARD {
  std::string sFolder;  // ends with '/'
  std::string sPrefix = "mn";
  S32 s32Zone = 15;
  S32 s32Hemisphere = 1;
  S32 s32SetupSize = 24;  // 24, or 25, 28, 29 and more for the tails
  U8 u8LastSubFile = 'D';
  std::string sName = "TEST LAKE";
  S32 s32OriginE = 455000;  // south-west corner of every grid
  S32 s32OriginN = 4980000;
  S32 s32TilePixels = 256;
  std::vector<GRID> grids;
  BASIN basin;
  S32 s32Entries = 4;     // entries per index block
  S32 s32RunLength = 2;   // tile records per run behind an index entry
  bool bSkipLand = true;  // cells of land alone are left out of the files
  bool bMetric = false;
  U8 u8Marker = 254;         // blue byte of the depth symbols' entries: 254 or 255
  std::string sTuning;       // CorvaneParm.txt, written when not empty
  S32 s32MaxDepthLayer = 1;  // grids from this index on are depth layers
  SYMBOL_LIST eSymbolList = SYMBOL_LIST::WIDE;
  size_t nObjectGrid = 1;                 // grid of pnts.bin
  size_t nNameGrid = 0;                   // grid of cities.bin and lnames.bin
  size_t nContourTextGrid = 2;            // grid of the contour-text files
  S32 s32ContourTextFiles = 1;            // contour-text sub-files, as bands of columns
  std::vector<POINT_OBJECT> points;       // in pnts.bin
  std::vector<POINT_OBJECT> gridObjects;  // in <id>S.bin
  std::vector<NAME> names;
  bool bSortNames = true;  // within a cell by falling population, as cards hold them
  std::vector<LONG_TEXT> texts;
  std::vector<SYMBOL_NAME> symbolNames;
  std::vector<CONTOUR_LABEL> contourLabels;
  std::vector<LAKE_ENTRY> lakes;  // lakelist.txt, written when not empty
  // Bitmap fonts font<size>.bin listed in fonts.txt, rendered from sFontFace;
  // none written when empty.
  std::vector<S32> fontSizes;
  std::string sFontFace = FONT_FACE;
  // Pictures: <prefix><symbol>.bmp for every point object's symbol and
  // sh<number>a.bmp and sh<number>b.bmp for every grid object's.
  bool bPictures = true;
};

// The colours of the pictures the writer draws (red | green << 8 | blue << 16)
// on a white, transparent ground: symbols a 9 x 9 disc, shields a box of
// 15 x 11 (a) or 23 x 11 (b).
constexpr U32 SYMBOL_COLOUR = 0x2080E0;
constexpr U32 SHIELD_COLOUR = 0x206020;

// The demonstration card: three grids (8, 4 and 2 m per pixel) over a lake of
// 4 x 3 km whose south-west corner is at (s32OriginE, s32OriginN), with a few
// symbols, texts, a highway shield, a city and the lake's name, and depth
// labels on its contours.
[[nodiscard]] CARD DefaultCard(const std::string& sFolder, S32 s32TilePixels = 256);
// A card for contour following: an overview grid of one tile at 4 m per
// pixel, then the depth layer (id 5) of cols x rows tiles of 256 pixels at
// 0.5 m per pixel, every cell written, over a round basin of the
// radius, 40 deep at its middle and without a shoal, centred (dCentreE,
// dCentreN) metres from the grid's south-west corner; contours every 5.
[[nodiscard]] CARD BasinCard(const std::string& sFolder, double dCentreE = 192.0, double dCentreN = 192.0,
                             double dRadius = 150.0, S32 s32Cols = 3, S32 s32Rows = 3);
// The radius of a contour of a round basin without a shoal.
[[nodiscard]] double dContourRadius(const BASIN& basin, double dDepth);
// Depth labels of the basin's contours, where they cross the east-west line
// through the centre on the west side.
[[nodiscard]] std::vector<CONTOUR_LABEL> BasinContourLabels(const BASIN& basin);

// Where an object lands in a grid's files: its cell, the two fields in
// 1/10,000 of the cell (x from the west edge; y from the south edge, or
// from the north edge for contour labels), and the world position those
// fields stand for (cell corner + ((field / 10) x cell size) / 1000).
struct PLACE {
  S32 s32Cell = -1;  // -1: outside the grid
  S32 s32CellE = 0;  // the cell's south-west corner and side
  S32 s32CellN = 0;
  S32 s32CellSize = 0;
  S16 s16X = 0;
  S16 s16Y = 0;
  S32 s32E = 0;
  S32 s32N = 0;
};
[[nodiscard]] PLACE Place(const CARD& card, size_t nGrid, double dE, double dN, bool bFromNorth = false);
// The symbol depth list entries {shallow, deep} of symbols 0, 1, ...
[[nodiscard]] std::vector<std::pair<S32, S32>> SymbolDepths(const BASIN& basin);

// The text of lakelist.txt: a header line, then one tab-separated line per
// lake with %.6f positions, each ended by a line feed (the last one only
// with bFinalLineFeed).
[[nodiscard]] std::string LakeListText(const std::vector<LAKE_ENTRY>& lakes, bool bFinalLineFeed = true);

// The printable ASCII glyphs (32 to 126) of a face at a pixel size, each as
// wide as its advance and as high as the face's line (ascender to
// descender), standing on the bottom row; empty when the face cannot be read.
[[nodiscard]] std::vector<GLYPH> RenderGlyphs(const std::string& sFace, S32 s32Size);
// A font file: total size, glyph count, the 16-byte glyph records and the
// pixels of the glyphs in order.
[[nodiscard]] std::vector<U8> FontFile(const std::vector<GLYPH>& glyphs);
// The fonts.txt line of a font: "<size> ,<file>\r\n".
[[nodiscard]] std::string FontListLine(S32 s32Size, const std::string& sFile);

// Writes the whole folder; false when a file cannot be written.
[[nodiscard]] bool bWriteCard(const CARD& card);

// The basin's depth at a world position; negative on land.
[[nodiscard]] double dDepthAt(const BASIN& basin, double dEasting, double dNorthing);
// The tile image of a cell as written (54 + 1,024 + side x side bytes), or
// empty when the cell is left out.
[[nodiscard]] std::vector<U8> TileImage(const CARD& card, size_t nGrid, S32 s32Cell);
// The palette of every tile: 256 entries {blue, green, red, marker}.
[[nodiscard]] std::vector<U8> TilePalette(const CARD& card);
// A bitmap file image around pixels (bottom row first) and palette entries.
[[nodiscard]] std::vector<U8> BmpImage(S32 s32Width, S32 s32Height, const std::vector<U8>& pixels,
                                       const std::vector<U8>& quads);

// The run-length code of bytes: runs of three or more as (-n, byte), the
// rest as (n, n bytes), n at most 127 (128 for runs).
[[nodiscard]] std::vector<U8> RunLength(const std::vector<U8>& bytes);
// LZO1X-1 of bytes.
[[nodiscard]] std::vector<U8> Lzo(const std::vector<U8>& bytes);
// A tile's record bytes: LZO1X of the run-length code of the image.
[[nodiscard]] std::vector<U8> EncodeTile(const std::vector<U8>& image);

// One tile record for WriteTileFile: the cell and its compressed bytes, or
// a raw length to write instead (for damaged files).
struct RECORD {
  S32 s32Cell;
  std::vector<U8> data;
};
// A tile file of records (ascending cells) with its index over runs of
// s32RunLength records and s32Entries entries per block.
[[nodiscard]] std::vector<U8> TileFile(const std::vector<RECORD>& records, S32 s32Width, S32 s32Height, S32 s32Entries,
                                       S32 s32RunLength);

// A file of the object frame (object, name, text and contour-text files):
// the cells' data in chains behind the same index as tile files, and a
// trailer of grid id, entries - 1, levels, root offset and 0.
[[nodiscard]] std::vector<U8> ObjectFile(const std::vector<RECORD>& records, S32 s32GridId, S32 s32Entries,
                                         S32 s32RunLength);
// The records as they are stored.
[[nodiscard]] std::vector<U8> PointRecord(const POINT_OBJECT& o, S16 s16X, S16 s16Y);
[[nodiscard]] std::vector<U8> NameRecord(const NAME& n, S16 s16X, S16 s16Y);
// A contour text record: character position, character, x, y (from the
// north edge), font size, angle.
[[nodiscard]] std::vector<U8> ContourTextRecord(S16 s16Position, char cChar, S16 s16X, S16 s16Y, S16 s16Size,
                                                S16 s16Angle);

// An 8-bit bitmap file: pixels bottom row first; top-down files store the
// rows the other way round with a negative height. s32ColoursUsed is written
// as it is (0 means 256).
[[nodiscard]] bool bWriteBmp8(const std::string& sPath, S32 s32Width, S32 s32Height, const std::vector<U8>& pixels,
                              const std::vector<U8>& quads, U32 u32ColoursUsed, bool bTopDown);

// LLTRAN.txt: n x n cells of dCell metres from (dOriginE, dOriginN), record
// length s32RecordLength, each cell moving points by (dShiftE, dShiftN)
// plus the cell's column and row in centimetres (so cells tell apart).
[[nodiscard]] bool bWriteLltran(const std::string& sPath, S32 n, S32 s32RecordLength, double dCell, double dOriginE,
                                double dOriginN, double dShiftE, double dShiftN);

[[nodiscard]] bool bWriteFile(const std::string& sPath, const std::vector<U8>& bytes);

}  // namespace lakecard
