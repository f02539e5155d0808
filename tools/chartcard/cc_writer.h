// Chart card writer: turns a small description of a vector chart (maps,
// layers, features with their attributes and coordinates, texts in several
// languages, port-services tables) into a complete chart file in the chart
// library's record format, an aerial-photo index file, and the card folder
// around them. Test and tool code: the cards it writes are the fixtures of
// the chart tests and the demonstration card of the simulator.
//
// File layout of a chart (all little-endian):
//   0   head record: type 1, 2-byte length, body = the signature (offset 4)
//   8   link record to the first directory area
//       a deleted map-directory record, then a link to the directories
//       texts of each language: text-resource records (48), closed by a link
//       per map: coordinate blocks, feature chains (each closed by a link),
//       the layer chain (closed by a link) and the map header (17)
//       port-services tables
//       map directory (4), language directory (5), port-services directory
//       (6), and the link 0xFFFFFFFF that ends the chain searched from 0
// Every length field takes the smallest width that holds the body and the
// counts inside it, unless the description asks for one.
#pragma once

#include <string>
#include <vector>

#include "runtime/l_types.h"

// A length width of a record: 0 the smallest that fits, or 1, 2, 4; 3 writes
// a 4-byte length with the width bits 11.
constexpr U8 CC_WIDTH_AUTO = 0;
constexpr U8 CC_WIDTH_4_AS_11 = 3;

// A point of a coordinate block in file units of its map.
struct CC_XY {
  U16 x;
  U16 y;
};
// One coordinate block; its pointer carries the hidden-edge bit (30) and the
// further-ring bit (31).
struct CC_COORDS {
  std::vector<CC_XY> points;  // at least one
  bool bHidden = false;
  bool bNewRing = false;
};
using CC_VECTOR = std::vector<CC_COORDS>;

struct CC_BOX16 {
  U16 x1, y1, x2, y2;
};
struct CC_BOX32 {
  S32 x1, y1, x2, y2;
};

// One member of a group feature record.
struct CC_MEMBER {
  U8 u8Zoom = 0x0F;            // types 25 and 33: the member's own zoom
  U8 u8S57Type = 0;            // type 41: the member's own object type
  std::vector<U8> attributes;  // A (not for type 45 members)
  CC_VECTOR boundary;          // 25, 26: first list; 33, 34: the line
  CC_VECTOR second;            // 25, 26: second list
  S32 x = 0, y = 0;            // 41, 42, 45: Mercator metres
  U16 u16Value = 0;            // 45: value word
};

struct CC_RELATION {
  U8 u8Kind;
  U32 u32Address;
};

// A record of a layer's feature chain: a feature record (24, 25, 26, 32,
// 33, 34, 40, 41, 42, 44, 45, 54), a spatial-index group (19) around
// further records, or any other type as an opaque body.
struct CC_FEATURE {
  U8 u8Type = 40;
  bool bDeleted = false;
  bool bGroupFlag = false;  // head bit 14
  U8 u8Width = CC_WIDTH_AUTO;
  U8 u8S57Type = 0;
  U8 u8Zoom = 0x0F;  // high nibble the lowest zoom level, low nibble the highest
  std::vector<U8> attributes;
  CC_VECTOR boundary;  // 24: first list; 32: the line
  CC_VECTOR second;    // 24: second list
  S32 x = 0, y = 0;    // 40, 44: Mercator metres
  U16 u16Value = 0;    // 44: value word; 45: see members
  std::vector<CC_MEMBER> members;  // 41, 42, 45 are written in increasing x
  std::vector<CC_RELATION> relations;  // 54
  // 19: the box (metres when bFullBox, else file units) and the records inside.
  bool bFullBox = false;
  CC_BOX32 box32{};
  CC_BOX16 box16{};
  std::vector<CC_FEATURE> children;
  std::vector<U8> body;  // other types
};

// The attribute masks a layer gives one object type.
struct CC_MASK {
  U8 u8S57Type;
  U32 u32Mask1;
  U32 u32Mask2;
};

// A record of a map's layer chain: a layer (18), a spatial-index group (19)
// around further records, or any other type as an opaque body.
struct CC_LAYER {
  U8 u8Type = 18;
  bool bDeleted = false;
  U8 u8Width = CC_WIDTH_AUTO;
  U8 u8Code = 0;
  U8 u8Unit = 0;  // head bits 8-10: 0 metres, 1 feet, 2 fathoms
  U16 u16Description = 0;
  U32 u32SpatialOrCategory = 0;
  S32 s32Lower = 0x7FFFFFFE;  // tenths of the unit
  S32 s32Upper = 0x7FFFFFFE;
  std::vector<CC_MASK> masks;
  std::vector<CC_FEATURE> features;
  CC_BOX32 box{};                  // 19
  std::vector<CC_LAYER> children;  // 19
  std::vector<U8> body;            // other types
};

struct CC_MAP {
  U16 u16Code = 0;
  S16 s16Type = 0;
  S32 left = 0, bottom = 0, right = 0, top = 0;  // Mercator metres
  U16 u16Title = 0, u16Notes = 0;                // text ids
  S32 s32ResolutionX = 1024, s32ResolutionY = 1024;  // file units
  U16 u16Usage = 0, u16Limitations = 0;
  S32 s32RangeUpper = 0, s32RangeLower = 0;
  U32 u32SpatialData = 0;
  U8 u8Width = CC_WIDTH_AUTO;
  std::vector<CC_LAYER> layers;
};

struct CC_TEXT {
  U16 u16Id;
  std::string bytes;  // as stored: 16-bit units low byte first for a unicode language
};

struct CC_LANGUAGE {
  char acCode[2] = {'e', 'n'};
  U8 u8Unicode = 0;
  std::vector<CC_TEXT> texts;  // written in increasing id
  U32 u32TextsPerRecord = 32;
};

struct CC_CHART {
  std::vector<CC_MAP> maps;
  bool bMapDirectory = true;
  std::vector<CC_LANGUAGE> languages;  // none: no language directory
  std::vector<std::vector<U8>> portTables;
  bool bPortDirectory = false;  // also written when there are tables
  U32 u32Signature = 0x081273ABu;
};

// Where the writer put things, for tests that look at or damage the bytes.
struct CC_MAP_LAYOUT {
  U32 u32Header;       // the map header record
  U32 u32FirstLayer;   // the first record of its layer chain
  std::vector<U32> layers;  // every record of the layer chain, groups included, in file order
};
struct CC_LAYOUT {
  U32 u32TopLink;         // the link record after the head record
  U32 u32DeletedDirectory;
  U32 u32DirectoryLink;   // the link to the directories
  U32 u32Directory;       // the map-directory record (0: none)
  U32 u32LanguageDirectory;
  U32 u32PortDirectory;
  U32 u32EndLink;         // the link that ends the searched chain
  std::vector<CC_MAP_LAYOUT> maps;
  std::vector<U32> languages;  // the first text record of each language
  std::vector<U32> portTables;
};

// The chart file's bytes; FALSE (with the reason) for a description that
// cannot be written (a count beyond its width, a group wider than 65,535 m).
[[nodiscard]] bool CC_bWriteChart(const CC_CHART& chart, std::vector<U8>* pBytes, CC_LAYOUT* pLayout = nullptr,
                                  std::string* psWhy = nullptr);

// ---- aerial-photo index ----
struct CC_PHOTO {
  S32 left = 0, bottom = 0, right = 0, top = 0;  // Mercator metres
  U32 u32ResolutionX = 0, u32ResolutionY = 0;
  S32 s32UpperRange = 15, s32LowerRange = 0;  // chart zoom levels
  U8 u8Extras = 0;  // 16-byte entries the reader passes over
  std::string sPath;  // relative to the photo folder
};
// A photo record (17), or a group (19) of further items.
struct CC_PHOTO_ITEM {
  bool bGroup = false;
  CC_PHOTO photo;
  CC_BOX32 box{};
  std::vector<CC_PHOTO_ITEM> children;
};
struct CC_AERIAL_INDEX {
  std::vector<U8> chartInfo;  // the chart-information values after its 4 unused bytes (126 or more)
  std::vector<CC_PHOTO_ITEM> items;
  U32 u32Signature = 0x1103EF70u;
};
[[nodiscard]] bool CC_bWriteAerialIndex(const CC_AERIAL_INDEX& index, std::vector<U8>* pBytes);

// ---- the card folder ----
// Writes DIR/VUVEDADI/CHARTS/<sName>.NV2 (and <sName>.AP with the photos'
// image files under TOPDOWN/ when pAerial is given), making the folders.
[[nodiscard]] bool CC_bWriteCard(const std::string& sDir, const std::string& sName, const CC_CHART& chart,
                                 const CC_AERIAL_INDEX* pAerial = nullptr, std::string* psWhy = nullptr);
// The chart file's path in a card folder.
[[nodiscard]] std::string CC_sChartPath(const std::string& sDir, const std::string& sName);

// ---- helpers for descriptions ----
// The value word of a sounding or height: the finest of the scales 0.1, 1,
// 10, 100 whose 14-bit number holds the value.
[[nodiscard]] U16 CC_u16ValueWord(double dValue);
// A map's file units of a Mercator point (rounded, kept inside the map).
[[nodiscard]] CC_XY CC_xyToFile(const CC_MAP& map, S32 x, S32 y);
// Little-endian appenders for attribute bytes.
void CC_vPutU8(std::vector<U8>* p, U8 v);
void CC_vPutU16(std::vector<U8>* p, U16 v);
void CC_vPutU32(std::vector<U8>* p, U32 v);
