// Attribute reads shared by the line, point and light drawers: the first
// values of an enumerated or list attribute, a number, and a text id, each
// looked up by acronym. Absent or unknown values are not errors: only a
// failed read comes back as an error; the caller keeps its default.
#pragma once

#include "chartlib/pl_types.h"

// Values the symbol rules examine of a list attribute.
constexpr SINT PL_LIST_VALUES = 15;
// Marks an entry of a value list that the feature does not fill.
constexpr U32 PL_NO_VALUE = 255;

[[nodiscard]] constexpr bool PL_bIsError(ERRORCODE e) { return e < 0x10000000u; }

// Up to `room` values of an enumerated (one value) or list attribute into
// out[]; *count gets how many (0 when absent). The entries past them are
// left as they are.
ERRORCODE plu_ReadValues(const MAPCONTEXT2* map, FEATURECONTEXT2* feat, const char* acronym, U32* out, SINT room,
                         SINT* count);
// The first value of an enumerated or list attribute, PL_NO_VALUE when absent.
ERRORCODE plu_ReadFirstValue(const MAPCONTEXT2* map, FEATURECONTEXT2* feat, const char* acronym, U32* value);
// A numeric attribute: *status is the read's own status (NV_OK when *value
// was set, a warning when absent or not known); the result is the error of a
// failed read or NV_OK.
ERRORCODE plu_ReadNumber(const MAPCONTEXT2* map, FEATURECONTEXT2* feat, const char* acronym, double* value,
                         ERRORCODE* status, UCHAR* unit = nullptr);
// A text-id attribute: *present set with *id when it holds an id.
ERRORCODE plu_ReadTextId(const MAPCONTEXT2* map, FEATURECONTEXT2* feat, const char* acronym, U32* id,
                         bool* present);
