// Writes terrain datasets for the 3-D chart view's tests and benchmark in
// the terrain engine stand-in's files: a card folder's VUVEDADI/CHARTS/ gets
// NAME.DDS, NAME.D2T, 3D/Tnnnnn.TTL for every tile and TopDown/ photos.
// Every tile is flat at one height with uniform maps unless a tile's own
// entry says otherwise.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "runtime/l_types.h"

struct TERRAIN_TILE {
  U8 u8Height = 128;       // height map byte (below 129 water)
  U8 u8Shade = 255;        // shade map byte
  U16 u16HeightMap = 512;  // map sizes as the tile reports them (0: none)
  U16 u16ShadeMap = 512;
  S32 s32Z = 0;            // grid height, 1/8 metre
  S32 s32Depth = 0;        // grid water depth, 1/8 metre
  bool bMissing = false;   // no tile file
};

struct TERRAIN_PHOTO {
  S32 s32Tile = 0;
  S32 s32Type = 2;        // the map type the link names
  std::string sName;      // up to 16 characters (longer is cut by the index)
  S32 s32Size = 256;      // the photo file's width and height
  S32 s32LinkSize = 256;  // the link's rectangle width (= height)
  U16 u16Colour = 0;      // the photo's one colour
  bool bWriteFile = true;
};

struct TERRAIN_DATASET {
  std::string sName = "TERRAIN";
  S32 s32OriginX = 1000000;  // south-west corner, Mercator metres
  S32 s32OriginY = 6000000;
  U16 u16Columns = 4;
  U16 u16Rows = 4;
  U16 u16Grid = 17;
  TERRAIN_TILE tile;                 // every tile not listed below
  std::map<S32, TERRAIN_TILE> aTiles;
  std::vector<TERRAIN_PHOTO> aPhotos;
};

// The dataset's tile size, metres.
constexpr S32 TERRAIN_TILE_MM = 4096;

// Writes the dataset into sCard (a card folder); the descriptor's path, or
// empty when a file cannot be written.
std::string TERRAIN_sWrite(const std::string& sCard, const TERRAIN_DATASET& ds);
// The folder the datasets of a card live in.
std::string TERRAIN_sChartsDir(const std::string& sCard);
