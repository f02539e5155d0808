// The record behind a lake-chart engine instance: the card folder, the
// square work image and what the last completed render left, the text
// images of the labels and the lake list. Allocated from the engine heap by
// ClCreateInstance; used under the caller's chart-instance lock.
#pragma once

#include "lakechart/cl_bitmap.h"
#include "lakechart/cl_chart.h"
#include "lakechart/cl_lakelist.h"
#include "lakechart/cl_text.h"
#include "lakechart/cl_types.h"

constexpr S32 CL_FOLDER_SIZE = 128;

struct ClInstance {
  char acFolder[CL_FOLDER_SIZE];  // card root + "Fenwater/", zero-terminated
  BM_IMAGE work;                  // square; its palette is the one callers read
  S32 s32OriginEasting;           // UTM metres of the work image's pixel (0, 0)
  S32 s32OriginNorthing;
  S32 s32Zone;
  CL_BOOL bImageValid;
  double dScale;  // metres per pixel of the last completed render
  ClRenderChartParams lastRequest;  // of the last completed render, its rotation the one used
  TEXT_IMAGES text;
  CL_LAKE_LIST lakes;
};
