// Texts of the readouts: box titles, the readout menus, the man-overboard
// panel and the cursor strip. The tables are the identities of menu rows, so
// they are used by address.
#include "ui/t_info_int.h"

#define INFO_PHRASE(t) \
  { t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t }

namespace T_INFO_PHRASE {
PHRASE Depth = INFO_PHRASE("Depth");
PHRASE R_Depth = INFO_PHRASE("R Depth");
PHRASE Temp = INFO_PHRASE("Temp");
PHRASE Temp_1 = INFO_PHRASE("Temp.1");
PHRASE Temp_2 = INFO_PHRASE("Temp.2");
PHRASE Temp_3 = INFO_PHRASE("Temp.3");
PHRASE Temp_4 = INFO_PHRASE("Temp.4");
PHRASE Aux_Temp_InfoTitle = INFO_PHRASE("Aux Temp");
PHRASE R_Temp = INFO_PHRASE("R Temp");
PHRASE R_A_Temp = INFO_PHRASE("R A Temp");
PHRASE Speed = INFO_PHRASE("Speed");
PHRASE SOG = INFO_PHRASE("SOG");
PHRASE STW = INFO_PHRASE("STW");
PHRASE Heading = INFO_PHRASE("Heading");
PHRASE COG = INFO_PHRASE("COG");
PHRASE Bearing = INFO_PHRASE("Bearing");
PHRASE DTG = INFO_PHRASE("DTG");
PHRASE DIST = INFO_PHRASE("DIST");
PHRASE TTG = INFO_PHRASE("TTG");
PHRASE XTE = INFO_PHRASE("XTE");
PHRASE VMG = INFO_PHRASE("VMG");
PHRASE VLT = INFO_PHRASE("VLT");
PHRASE Time = INFO_PHRASE("Time");
PHRASE Timer_ = INFO_PHRASE("Timer");
PHRASE Pitch = INFO_PHRASE("Pitch");
PHRASE Roll = INFO_PHRASE("Roll");
PHRASE Digits_Format = INFO_PHRASE("Digits Format");
PHRASE Small_tenths = INFO_PHRASE("Small tenths");
PHRASE Large_tenths = INFO_PHRASE("Large tenths");
PHRASE No_tenths = INFO_PHRASE("No tenths");
PHRASE Units_Depth = INFO_PHRASE("Units - Depth");
PHRASE Meters = INFO_PHRASE("Meters");
PHRASE Feet = INFO_PHRASE("Feet");
PHRASE Fathoms = INFO_PHRASE("Fathoms");
PHRASE Select_Readouts = INFO_PHRASE("Select Readouts");
PHRASE Off = INFO_PHRASE("Off");
PHRASE Readout_1 = INFO_PHRASE("Readout 1");
PHRASE Readout_2 = INFO_PHRASE("Readout 2");
PHRASE Readout_3 = INFO_PHRASE("Readout 3");
PHRASE Readout_4 = INFO_PHRASE("Readout 4");
PHRASE Readout_5 = INFO_PHRASE("Readout 5");
PHRASE MOB_at = INFO_PHRASE("MOB at:");
PHRASE Elapsed_Time = INFO_PHRASE("Elapsed Time:");
PHRASE BRG = INFO_PHRASE("BRG");
PHRASE Distance = INFO_PHRASE("Distance");
PHRASE Zoom = INFO_PHRASE("Zoom");
PHRASE Cursor = INFO_PHRASE("Cursor");
PHRASE V = INFO_PHRASE("V");
}  // namespace T_INFO_PHRASE

const char* T_INFO_pcText(const char* const* ppcPhrase, U32 nLang) {
  if (ppcPhrase == nullptr) return "";
  const char* pc = ppcPhrase[nLang < NUMBER_OF_LANGUAGES ? nLang : 0];
  return pc != nullptr ? pc : "";
}
