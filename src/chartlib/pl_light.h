// Lights and navaids of the navaids point layer (layer 88): buoys, beacons,
// topmarks, daymarks, light floats and vessels, radar and radio aids, fog
// signals and lights. Consecutive features of the layer form one physical
// aid (all but the last carry bGroupFlag); the members are collected into
// two group records owned by the point drawer, each member gets its icon as
// it arrives (a light knows whether it stands on a buoy or beacon), and the
// sectors of the group's lights are drawn when the group completes. Runs in
// the chart rendering task; no state of its own.
#pragma once

#include "chartlib/pl_types.h"

// Members one group record holds; one more ends the layer with
// PL_ERR_GROUP_FULL and nothing past the slots is written.
constexpr SINT PL_GROUP_MEMBERS = 30;
constexpr SINT PL_COLOURS = 15;
constexpr ERRORCODE PL_ERR_GROUP_FULL = 0x8122u;

// The icon tables (bitmap types) of the chart presentation.
enum : UCHAR {
  PL_TABLE_NAVAIDS = 53,
  PL_TABLE_POINTS = 55,
  PL_TABLE_SMALL_HAZARDS = 56,
  PL_TABLE_LIGHTS = 57,
  PL_TABLE_HAZARDS = 58,
  PL_TABLE_TRACKS = 59,
  PL_TABLE_SMALL_NAVAIDS = 60,
  PL_TABLE_SMALL_LIGHTS = 64,
  PL_TABLE_PHOTOS = 65,
  PL_TABLE_PORT_SERVICES = 66,
};
constexpr UCHAR PL_NO_ICON = 255;
// The host value of a light standing on a buoy or beacon.
constexpr SINT PL_HOSTED = 16;

// The four bytes of an icon's head: table, icon, and the two zoom factors.
struct PL_ICON_HEAD {
  UCHAR table;
  UCHAR icon;
  UCHAR zx;
  UCHAR zy;
};
struct PL_PIVOT {
  SLONG x;
  SLONG y;
};

typedef struct navaid_data_tag {
  U32 ulColour[PL_COLOURS];  // 255 unused
  U32 ulCatras, ulTopshp, ulMarsys, ulBoyshp, ulBcnshp, ulCatcam;  // 255 absent
  SINT iNoInList;  // colours read
} NAVAID_DATA;

typedef struct navaid_groupdata_tag {
  UCHAR ucObjtype[PL_GROUP_MEMBERS];
  NAVAID_DATA sNavaidData[PL_GROUP_MEMBERS];
  BOOL bIsFloating;
  SINT iIndex;  // last used member, -1 empty
} NAVAID_GROUPDATA;

typedef struct light_data_tag {
  U32 ulColour[PL_COLOURS];
  U32 ulCatlit[PL_COLOURS];
  U32 ulLitvis[PL_COLOURS];
  double fValnmr;  // nominal range, nautical miles; 0 absent
} LIGHT_DATA;

typedef struct sector_data_tag {
  double fSectr1;  // degrees, -1 unknown
  double fSectr2;
  BOOL bIsSectorPresent;
} SECTOR_DATA;

typedef struct light_groupdata_tag {
  LIGHT_DATA sLightData[PL_GROUP_MEMBERS];
  SECTOR_DATA sSectorData[PL_GROUP_MEMBERS];
  SINT iIndex;
} LIGHT_GROUPDATA;

void pl_ClearNavaidGroupData(NAVAID_GROUPDATA* group);
void pl_ClearLightGroupData(LIGHT_GROUPDATA* group);

// The pivot of an icon: the offset from its lower-left corner to the point
// placed on the feature; (0, 0) for an icon outside its table.
[[nodiscard]] PL_PIVOT plu_GetIconPivot(UCHAR table, UCHAR icon);
// The head packed in 32 bits: table in bits 0-7, icon in 8-15, then 1 and 1.
[[nodiscard]] constexpr U32 PL_u32PackHead(UCHAR table, UCHAR icon) {
  return table | static_cast<U32>(icon) << 8 | 1u << 16 | 1u << 24;
}

// Processes one feature of the navaid layer at image position (x, y):
// collects it into its group, writes its icon head and pivot, and when the
// group completes draws its light sectors with `rotation` (radians).
// PL_ERR_GROUP_FULL for a 31st light or navaid of one group.
ERRORCODE pl_DrawNavaids(const MAPCONTEXT2* mapContext, FEATURECONTEXT2* feature, GR_CONTEXT* gc,
                         PL_ICON_HEAD* bitmapHead, PL_PIVOT* pivot, SINT x, SINT y, double rotation, char* text,
                         PL_TOGGLE lightSectorsOn, PL_PRESENTATION presentationType, NAVAID_GROUPDATA* navaidGroup,
                         LIGHT_GROUPDATA* lightGroup, SINT objectInfo);
// The icon of a light on its host (PL_HOSTED or 0) and of a navaid member;
// table and icon 255 when the view range cannot be had.
[[nodiscard]] U32 pl_ProcessLightBitmaps(const MAPCONTEXT2* mapContext, SINT hostClass, const LIGHT_DATA* light,
                                         PL_PIVOT* pivot, PL_PRESENTATION presentationType, SINT objectInfo);
[[nodiscard]] U32 pl_ProcessNavaidBitmaps(const MAPCONTEXT2* mapContext, UCHAR objectClass, const NAVAID_DATA* navaid,
                                          PL_PIVOT* pivot, PL_PRESENTATION presentationType);
// Draws the sectors of every light of a completed group about (x, y).
ERRORCODE pl_DrawLightSectors(GR_CONTEXT* gc, SINT x, SINT y, double rotation, const LIGHT_GROUPDATA* lightGroup);
// A straight line along `angle` (radians) from distance `offset` of (x, y)
// to offset + length, with the standard pen; dashed with dash pattern `dash`
// (restarted) when `dashed` is 1, the pattern off afterwards.
ERRORCODE plr_DrawOrientedBeam(GR_CONTEXT* gc, SINT x, SINT y, GL_COLOUR colour, SINT length, SINT offset,
                               double angle, SINT dashed, SINT dash);
