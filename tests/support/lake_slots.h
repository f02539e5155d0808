// Card slots of a test's own host root (TOLVEX_HOST_ROOT, put back after the
// test by the shared reset) holding lake-chart folders: a folder marked as
// lake-chart data by its set-up file alone, or a small complete lake card
// the engine opens, with a lake list. The folder is removed at the end.
#pragma once

#include <string>
#include <vector>

#include "chartlib/nv_conv.h"
#include "lakecard_writer.h"
#include "runtime/l_types.h"

// The position dOutside metres beyond a round basin's contour of the depth,
// at the angle (degrees counter-clockwise from east) round its centre.
[[nodiscard]] POSITION TEST_LAKE_posBasin(const lakecard::CARD& card, double dDepth, double dAngle,
                                          double dOutside = 2.0);
// The same in Mercator metres.
[[nodiscard]] POINT TEST_LAKE_ptBasin(const lakecard::CARD& card, double dDepth, double dAngle, double dOutside = 2.0);

class TEST_LAKE_SLOTS {
 public:
  TEST_LAKE_SLOTS();
  ~TEST_LAKE_SLOTS();
  TEST_LAKE_SLOTS(const TEST_LAKE_SLOTS&) = delete;
  TEST_LAKE_SLOTS& operator=(const TEST_LAKE_SLOTS&) = delete;

  // The real folder of a card slot ("<root>/mnt/mmc<slot>/"), made.
  [[nodiscard]] std::string Slot(U32 u32Slot) const;
  // "<slot>/<sDir>Fenwater/setup.bin" written (sDir "" the card root, or
  // "ZP/" and the like); the engine's folder test accepts it.
  void Mark(U32 u32Slot, const std::string& sDir = "") const;
  // A small complete lake card in "<slot>/<sDir>Fenwater/" with the lakes;
  // bDefault writes the demonstration card (three grids, 256-pixel tiles).
  [[nodiscard]] lakecard::CARD Card(U32 u32Slot, const std::string& sDir = "",
                                    const std::vector<lakecard::LAKE_ENTRY>& lakes = {}, bool bDefault = false) const;
  // A file of the card's chart folder "<slot>/VUVEDADI/CHARTS/<sName>".
  void ChartFile(U32 u32Slot, const std::string& sName, const std::vector<U8>& bytes = {}) const;
  // Marks the slots whose folder exists as filled (CSD0, CSD1) and runs the
  // chart card set-up's scan of them, so that T_CHART_READB_bIsChartCard
  // answers for them; the chart files it opened are closed again.
  void ScanCards() const;
  // A small lake card in slot 0 opened as the lake-chart instance (for the
  // pick of a contour, which needs one).
  void Open() const;
  // The contour-following basin (lakecard::BasinCard) in slot 0 opened as the
  // lake-chart instance.
  [[nodiscard]] lakecard::CARD OpenBasin() const;
  // Removes a slot's card folder (the card taken out).
  void Remove(U32 u32Slot) const;
  [[nodiscard]] const std::string& Root() const { return m_sRoot; }

 private:
  std::string m_sRoot;
};
