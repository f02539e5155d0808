// The aerial-photo chart index: which top-down photos of a card cover a
// view, best ones for the range first, listed ten at a time through a
// section context the caller keeps between calls, and the index file's
// chart information. Called by the chart view when it draws the
// aerial-photo layer; pure functions over caller-owned records, every byte
// read through the chart view's readers.
//
// An index file (little-endian, records as in ch2_utils.h), for example:
//   0  10 80 | 82 00 | 70 EF 03 11 | 124 value bytes ...  chart info (16), the
//      signature 0x1103EF70 in its 4 unused bytes at offset 4
//   134 04 80 | 04 | 8B 00 00 00          directory (4): the first photo record
//   139 13 80 | 14 | x1 y1 x2 y2 | skip   bounding-box group (19), S32 metres
//       11 80 | len | photo record (17):
//         0 unused, 4 left, 8 bottom, 12 right, 16 top (S32 metres), 20 unused,
//         24 X and 28 Y resolution (U32), 32 unused, 36 upper and 40 lower
//         range (S32 zoom levels), 44 8 unused, 52 n, 16n unused, L, L bytes of
//         path below "VUVEDADI/CHARTS/TOPDOWN/" (no terminator)
//       00 80 | 04 | FF FF FF FF          the end (type 0)
#pragma once

#include "chartlib/ch2_types.h"
#include "chartlib/ch2_utils.h"

constexpr SINT AP_PHOTOS_PER_CALL = 10;
constexpr SINT AP_PATH_BYTES = 256;
constexpr UINT32 AP_CHART_INFO_MIN_LENGTH = 130;

typedef struct tag_ap_chartconfig {
  SINT iChartId;  // the index file's chart number
} AP_CHARTCONFIG;

// Paging state of one listing.
typedef struct tag_ap_sectioncontext {
  UINT32 usNextEntryAddress;  // where the next call resumes
  UINT16 usNextEntryIndex;    // photos listed so far in this listing
} AP_SECTIONCONTEXT;

typedef struct tag_ap_latlong {
  SINT ilongitude;  // Mercator x
  SINT ilatitude;   // Mercator y
} AP_LATLONG;

typedef struct tag_ap_view_corners {
  AP_LATLONG sLowerLeft;
  AP_LATLONG sUpperRight;
} AP_VIEW_CORNERS;

// A view in Mercator metres; right below left crosses 180 degrees.
typedef struct tag_ap_view_rect {
  SINT left;
  SINT bottom;
  SINT right;
  SINT top;
} AP_VIEW_RECT;

typedef struct tag_ap_topdown_info {
  UCHAR ucFilePath[AP_PATH_BYTES];  // zero-terminated
  AP_VIEW_CORNERS sAreaCovered;
  UINT32 usXResolution;
  UINT32 usYResolution;
  UINT32 usLowerRange;
  UINT32 usUpperRange;
} AP_TOPDOWN_INFO;

typedef struct tag_ap_topdown_info_photos {
  AP_TOPDOWN_INFO sAp_TopDown_Info[AP_PHOTOS_PER_CALL];
  UINT16 iNoOfPhotos;
} AP_TOPDOWN_INFO_PHOTOS;

// The chart-information values in file order; the texts zero-terminated.
typedef struct tag_ap_chartinfo {
  UCHAR ucByte1;
  UINT16 usWord1;
  UINT32 ulLong1;
  UINT16 usWords2[7];
  UCHAR acText1[9];
  UCHAR acText2[9];
  UINT32 ulLongs2[4];
  UINT16 usWords3[11];
  UCHAR ucByte2;
  UINT16 usWord4;
  UINT16 usWord5;
  UCHAR ucByte3;
  UCHAR ucByte4;
  UINT16 usWord6;
  UINT32 ulLongs3[7];
  UINT16 usWord7;
  UINT32 ulLong4;
  UINT16 usWord8;
} AP_CHARTINFO;

// The record operations of the index, the chart records' own.
inline CHARTCONTEXT2* ap_SetRecordContext(RECORDCONTEXT2* c, SINT id, UINT32 a) { return SetRecordContext(c, id, a); }
inline CHARTCONTEXT2* ap_SetRecordPointer(RECORDCONTEXT2* c, UINT32 a) { return SetRecordPointer(c, a); }
inline CHARTCONTEXT2* ap_SetRecordReadingType(RECORDCONTEXT2* c, SINT t) { return SetRecordReadingType(c, t); }
inline void ap_MoveRecordPointer(RECORDCONTEXT2* c, SINT n) { MoveRecordPointer(c, n); }
inline void ap_NextRecord(RECORDCONTEXT2* c) { NextRecord(c); }
[[nodiscard]] inline SINT ap_IsEndOfRecord(const RECORDCONTEXT2* c) { return IsEndOfRecord(c); }
[[nodiscard]] inline SINT ap_IsRecordDeleted(const RECORDCONTEXT2* c) { return IsRecordDeleted(c); }
inline SINT ap_GetRecordTypeAndLength(RECORDCONTEXT2* c) { return GetRecordTypeAndLength(c); }
inline SINT ap_GetNextRecordTypeAndLength(RECORDCONTEXT2* c) { return GetNextRecordTypeAndLength(c); }
inline SINT ap_FindRecord(RECORDCONTEXT2* c, SINT type) { return FindRecord(c, type); }

// NV_OK for an index file's signature, else AP_WARN_NOT_PRESENT.
ERRORCODE ap_ChartPresence(SINT chartId);
// 2 both corners inside, 1 the boxes may overlap (or the first crosses 180
// degrees), 0 apart.
[[nodiscard]] SINT ap_CheckBoundingBoxesInMeters(SINT x1, SINT y1, SINT x2, SINT y2, SINT left, SINT bottom,
                                                 SINT right, SINT top);

// Listings of at most ten photos per call into photos. The index is read
// from cfg->iChartId; chartId names the chart whose card holds the image
// files. NV_OK when the listing ended with photos listed, AP_WARN_MORE_PHOTOS
// when ten were collected (call again with first FALSE and the same section
// context), AP_WARN_NO_PHOTO when it ended without any, AP_ERR_RECORD for a
// missing directory or an unexpected record, AP_WARN_NOT_PRESENT for a file
// that is not an index.
ERRORCODE ap_GetTopdownPhotosInfoInView(SINT chartId, const AP_CHARTCONFIG* cfg, BOOL first, AP_VIEW_RECT view,
                                        AP_SECTIONCONTEXT* sec, AP_TOPDOWN_INFO_PHOTOS* photos);
ERRORCODE ap_GetTopdownPhotosInfoInViewInDevice(SINT chartId, const AP_CHARTCONFIG* cfg, BOOL first,
                                                AP_VIEW_RECT view, AP_SECTIONCONTEXT* sec,
                                                AP_TOPDOWN_INFO_PHOTOS* photos);
// Only photos made for the zoom level of the range (nautical miles).
ERRORCODE ap_GetBestTopdownPhotosInfoInView(SINT chartId, const AP_CHARTCONFIG* cfg, BOOL first, DOUBLE range,
                                            AP_VIEW_RECT view, AP_SECTIONCONTEXT* sec,
                                            AP_TOPDOWN_INFO_PHOTOS* photos);
ERRORCODE ap_GetBestTopdownPhotosInfoInViewInDevice(SINT chartId, const AP_CHARTCONFIG* cfg, BOOL first,
                                                    DOUBLE range, AP_VIEW_RECT view, AP_SECTIONCONTEXT* sec,
                                                    AP_TOPDOWN_INFO_PHOTOS* photos);
// Every photo (whose image file is present), at most max in the listing.
ERRORCODE ap_GetAllTopDownHandles(SINT chartId, const AP_CHARTCONFIG* cfg, SINT max, BOOL first,
                                  AP_SECTIONCONTEXT* sec, AP_TOPDOWN_INFO_PHOTOS* photos);
ERRORCODE ap_GetTopDownHandlesInDevice(SINT chartId, const AP_CHARTCONFIG* cfg, SINT max, BOOL first,
                                       AP_SECTIONCONTEXT* sec, AP_TOPDOWN_INFO_PHOTOS* photos);

// One photo record at ctx's body: listed when it overlaps the view (and,
// as asked, is made for the range and has its image file); ctx ends at the
// next record. NV_OK.
ERRORCODE ap_ProcessMapHeaderRecord(SINT left, SINT bottom, SINT right, SINT top, DOUBLE range, BOOL checkRange,
                                    BOOL checkFile, RECORDCONTEXT2* ctx, AP_SECTIONCONTEXT* sec,
                                    AP_TOPDOWN_INFO_PHOTOS* photos);
// The same without the view and range tests.
ERRORCODE ap_ReadMapHeaderRecord(BOOL checkFile, RECORDCONTEXT2* ctx, AP_SECTIONCONTEXT* sec,
                                 AP_TOPDOWN_INFO_PHOTOS* photos);
// A group record at ctx's body: ctx continues inside it when its box touches
// the view, else at the group's skip address. NV_OK; AP_ERR_RECORD for a
// skip address that does not lead forward.
ERRORCODE ap_ProcessBoundingBoxRecord(SINT left, SINT bottom, SINT right, SINT top, RECORDCONTEXT2* ctx);

// The index file's chart information: AP_WARN_NO_CHART_INFO without a
// chart-information record first in the file, AP_ERR_CHART_INFO_SHORT for
// one under 130 bytes.
ERRORCODE ap_ChartInfo(SINT chartId, AP_CHARTINFO* out);
