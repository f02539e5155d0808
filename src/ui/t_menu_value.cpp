// Menu item values: the value text of each row, shown in the user's display
// units, limited by the item's limit table and formatted with the decimals its
// step needs; stepping within the limits and converting back to the internal
// unit; writing the value to the settings database at the normal priority,
// where the owning task picks it up. Runs in the menu task (and in the draw
// functions) with RES_MENU held. Invariant: value_string is always terminated.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "runtime/h_database.h"
#include "ui/t_menu.h"
#include "ui/t_menu_state.h"
#include "ui/u_convert.h"

namespace {

constexpr size_t VALUE_STRING_SIZE = sizeof(MENU_ITEM::value_string);
constexpr size_t LIMIT_STRING_SIZE = sizeof(M_SLIDER_PARAMETERS::maxString);

DB_DATA_TYPE dbFloat(float f) {
  DB_DATA_TYPE d;
  d.RawData = 0;
  d.fVal = f;
  return d;
}
DB_DATA_TYPE dbU32(U32 u) {
  DB_DATA_TYPE d;
  d.RawData = 0;
  d.u32Val = u;
  return d;
}
DB_DATA_TYPE dbS32(S32 s) {
  DB_DATA_TYPE d;
  d.RawData = 0;
  d.s32Val = s;
  return d;
}

// The fields of a slider, progress bar or numeric entry, whichever block holds them.
struct VALUE_FIELDS {
  FOURCHARID id;
  DB_DATA_TYPE* pMin;
  DB_DATA_TYPE* pMax;
  DB_DATA_TYPE* pStep;
  DB_DATA_TYPE* pAccel1;  // null but for sliders
  DB_DATA_TYPE* pAccel2;
  MENU_NAME suffix;
  MENU_NAME left;
  MENU_NAME right;
  char* pcMaxString;
  char* pcMinString;
  const MENU_LIMITS* pLimits;
  const MENU_STEP_LEVELS* pLevels;
  U8* pu8Precision;
};

VALUE_FIELDS sFields(MENU_ITEM* p) {
  CONTROL_PARAMETERS& c = p->parameters;
  switch (p->control) {
    case M_PROGRESS_BAR: {
      M_PROGRESS_BAR_PARAMETERS& b = c.progressBar;
      return {b.FourCharId, &b.minValue, &b.maxValue, &b.stepValue, nullptr, nullptr, b.valueStrSuffix,
              b.pCtrlTextLeft, b.pCtrlTextRight, b.maxString, b.minString, b.pLimits, nullptr, &b.u8precision};
    }
    case M_NUMERIC_ENTRY: {
      M_NUMERIC_ENTRY_PARAMETERS& b = c.numericEntry;
      return {b.FourCharId, &b.minValue, &b.maxValue, &b.stepValue, nullptr, nullptr, b.valueStrSuffix,
              b.pCtrlTextLeft, b.pCtrlTextRight, b.maxString, b.minString, b.pLimits, nullptr, &b.u8precision};
    }
    default: {
      M_SLIDER_PARAMETERS& b = c.slider;
      return {b.FourCharId, &b.minValue, &b.maxValue, &b.stepValue, &b.accelStep1, &b.accelStep2,
              b.valueStrSuffix, b.pCtrlTextLeft, b.pCtrlTextRight, b.maxString, b.minString, b.pLimits,
              p->control == M_SLIDER_VARIABLE_STEP ? b.pLevels : nullptr, &b.u8precision};
    }
  }
}

// The row for the units, or the end row; its index in *ps32Row. Null without a table.
const MENU_LIMITS* pFindLimits(const MENU_LIMITS* pTable, UNIT_TYPE eUnits, S32* ps32Row, BOOLEAN* pbMatched) {
  *pbMatched = FALSE;
  if (pTable == nullptr) return nullptr;
  for (S32 i = 0;; ++i) {
    if (pTable[i].Units == eUnits && eUnits != U_NONE) {
      *ps32Row = i;
      *pbMatched = TRUE;
      return &pTable[i];
    }
    if (pTable[i].Units == U_NONE) {
      *ps32Row = i;
      return &pTable[i];
    }
  }
}

const char* pcUnitText(UNIT_TYPE eUnits) {
  if (eUnits <= U_NONE || eUnits >= NUMBER_OF_UNIT_TYPES || eUnits == U_MINUTES) return "";
  return H_DATABASE_pcUnitsString(eUnits, T_MENU_u32Language());
}

void vCopyText(char* pcDest, size_t size, const char* pcSrc) { std::snprintf(pcDest, size, "%s", pcSrc); }

// An integer value as text; times are minutes and seconds.
void vFormatInteger(char* pc, size_t size, S64 s64Value, DATA_TYPE eType) {
  if (eType == D_TIME) {
    const S64 s64Abs = s64Value < 0 ? -s64Value : s64Value;
    std::snprintf(pc, size, "%s%d:%02d", s64Value < 0 ? "-" : "", static_cast<int>(s64Abs / 60),
                  static_cast<int>(s64Abs % 60));
  } else {
    std::snprintf(pc, size, "%lld", static_cast<long long>(s64Value));
  }
}

// Slider, progress bar and numeric entry.
void vUpdateRanged(MENU_ITEM* p, BOOLEAN bForceUpdate) {
  VALUE_FIELDS f = sFields(p);
  const BOOLEAN bSlider = (p->control == M_SLIDER || p->control == M_SLIDER_VARIABLE_STEP ||
                           p->control == M_SLIDER_IMMEDIATE)
                              ? TRUE
                              : FALSE;
  const BOOLEAN bHidden = (f.suffix == &PHRASE_MENU_HIDDEN) ? TRUE : FALSE;
  // A value being stepped with a held key is not overwritten from the database.
  if (!bSlider || bForceUpdate || !s_repeatActive) {
    BOOLEAN bValid = FALSE;
    DB_ATTRIBUTES attr;
    DB_DATA_TYPE dbValue = p->value;
    const BOOLEAN bFound = H_DATABASE_bFetch(f.id, &dbValue, &bValid, &attr);
    if (!bFound || !bValid) {
      if (!bSlider) return;
    } else {
      p->value = dbValue;
      p->DataType = attr.DataType;
      p->dataFormat = H_DATABASE_DataType(attr.DataType);
    }
  }
  p->units = H_DATABASE_CurrentUnits(p->DataType);
  S32 s32Row = 0;
  BOOLEAN bMatched = FALSE;
  const MENU_LIMITS* pRow = pFindLimits(f.pLimits, p->units, &s32Row, &bMatched);
  if (bSlider && p->DataType == D_DISTANCE && !bMatched && pRow != nullptr) {
    const UNIT_TYPE eDist = H_DATABASE_CurrentUnits(D_DISTANCE);
    p->units = (eDist == U_KM || eDist == U_NAUT_MILES_M) ? U_METRES : U_FEET;
    pRow = pFindLimits(f.pLimits, p->units, &s32Row, &bMatched);
  }
  if (pRow == nullptr) return;  // no limits: nothing to show
  // The step levels of a variable-step slider, as floats whatever the format.
  if (f.pLevels != nullptr && f.pAccel1 != nullptr) {
    *f.pAccel1 = dbFloat(f.pLevels[s32Row].fStep1);
    *f.pAccel2 = dbFloat(f.pLevels[s32Row].fStep2);
  }
  const char* pcSuffix = (f.suffix == nullptr || bHidden) ? "" : T_MENU_pcPhrase(f.suffix);
  const char* pcUnits = pcUnitText(p->units);
  const BOOLEAN bConvert = (p->units != U_NONE) ? TRUE : FALSE;

  char acValue[VALUE_STRING_SIZE] = "";
  const char* pcSideText = nullptr;
  if (p->dataFormat == DF_FLOAT) {
    const double dShown = bConvert ? dConvertFromInternal(p->value.fVal, p->DataType, p->units) : p->value.fVal;
    p->unitsValue = dbFloat(static_cast<float>(dShown));
    *f.pMin = dbFloat(pRow->fMinimum);
    *f.pMax = dbFloat(pRow->fMaximum);
    *f.pStep = dbFloat(pRow->fIncrement);
    *f.pu8Precision = T_MENU_u8FindPrecision(pRow->fIncrement);
    U_MENU_vPrecisionFormat(f.pcMaxString, pRow->fMaximum, *f.pu8Precision);
    U_MENU_vPrecisionFormat(f.pcMinString, pRow->fMinimum, *f.pu8Precision);
    if (p->unitsValue.fVal <= pRow->fMinimum) {
      p->unitsValue = dbFloat(pRow->fMinimum);
      pcSideText = (f.left != nullptr) ? T_MENU_pcPhrase(f.left) : nullptr;
    } else if (p->unitsValue.fVal >= pRow->fMaximum) {
      p->unitsValue = dbFloat(pRow->fMaximum);
      pcSideText = (f.right != nullptr) ? T_MENU_pcPhrase(f.right) : nullptr;
    }
    U_MENU_vPrecisionFormat(acValue, p->unitsValue.fVal, *f.pu8Precision);
  } else {
    const BOOLEAN bUnsigned = (p->dataFormat == DF_UNSIGNED32) ? TRUE : FALSE;
    const double dRaw = bUnsigned ? static_cast<double>(p->value.u32Val) : static_cast<double>(p->value.s32Val);
    const double dShown = bConvert ? dConvertFromInternal(dRaw, p->DataType, p->units) : dRaw;
    const S64 s64Min = static_cast<S64>(pRow->fMinimum);
    const S64 s64Max = static_cast<S64>(pRow->fMaximum);
    const S64 s64Step = static_cast<S64>(pRow->fIncrement);
    S64 s64Value = static_cast<S64>(dShown);
    if (bUnsigned) {
      *f.pMin = dbU32(static_cast<U32>(s64Min));
      *f.pMax = dbU32(static_cast<U32>(s64Max));
      *f.pStep = dbU32(static_cast<U32>(s64Step));
    } else {
      *f.pMin = dbS32(static_cast<S32>(s64Min));
      *f.pMax = dbS32(static_cast<S32>(s64Max));
      *f.pStep = dbS32(static_cast<S32>(s64Step));
    }
    *f.pu8Precision = 0;
    std::snprintf(f.pcMaxString, LIMIT_STRING_SIZE, "%lld", static_cast<long long>(s64Max));
    std::snprintf(f.pcMinString, LIMIT_STRING_SIZE, "%lld", static_cast<long long>(s64Min));
    if (s64Value <= s64Min) {
      s64Value = s64Min;
      pcSideText = (f.left != nullptr) ? T_MENU_pcPhrase(f.left) : nullptr;
    } else if (s64Value >= s64Max) {
      s64Value = s64Max;
      pcSideText = (f.right != nullptr) ? T_MENU_pcPhrase(f.right) : nullptr;
    }
    p->unitsValue = bUnsigned ? dbU32(static_cast<U32>(s64Value)) : dbS32(static_cast<S32>(s64Value));
    vFormatInteger(acValue, sizeof acValue, s64Value, p->DataType);
  }
  if (bHidden) {
    p->value_string[0] = '\0';
  } else if (pcSideText != nullptr) {
    vCopyText(p->value_string, VALUE_STRING_SIZE, pcSideText);
  } else {
    std::snprintf(p->value_string, VALUE_STRING_SIZE, "%s%s", acValue, pcSuffix[0] != '\0' ? pcSuffix : pcUnits);
  }
}

void vUpdateSelection(MENU_ITEM* p) {
  M_SELECTION_BOX_PARAMETERS& s = p->parameters.selectionBox;
  DB_DATA_TYPE dbValue;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetch(s.FourCharId, &dbValue, &bValid, nullptr) || !bValid) return;
  p->value = dbValue;
  s.CurSelection = 0;
  for (U32 i = 0; i < s.numberSelections && s.pSelectionValueArray != nullptr; ++i) {
    if (s.pSelectionValueArray[i] == dbValue.u32Val) {
      s.CurSelection = static_cast<U8>(i);
      break;
    }
  }
  if (s.pSelectionList == nullptr || s.numberSelections == 0) {
    p->value_string[0] = '\0';
  } else {
    vCopyText(p->value_string, VALUE_STRING_SIZE, T_MENU_pcPhrase(s.pSelectionList[s.CurSelection]));
  }
}

// Converts a value in display units back to the internal unit.
DB_DATA_TYPE dbToInternal(double dShown, DATA_TYPE eType, DATA_FORMAT eFormat, UNIT_TYPE eUnits) {
  const double d = (eUnits != U_NONE) ? dConvertToInternal(dShown, eType, eUnits) : dShown;
  if (eFormat == DF_FLOAT) return dbFloat(static_cast<float>(d));
  if (eFormat == DF_UNSIGNED32) return dbU32(static_cast<U32>(std::llround(d < 0 ? 0 : d)));
  return dbS32(static_cast<S32>(std::llround(d)));
}

}  // namespace

U8 T_MENU_u8FindPrecision(float stepValue) {
  // Rounded, so that a step such as 0.7 held as 0.69999 still reads 700.
  const long p = std::lround(static_cast<double>(stepValue) * 1000.0);
  if (p % 1000 == 0) return 0;
  if (p % 100 == 0) return 1;
  if (p % 10 == 0) return 2;
  return 3;
}

void T_MENU_vUpdateDisplayStrings(MENU_ITEM* currentItem, BOOLEAN bForceUpdate) {
  if (currentItem == nullptr) return;
  MENU_ITEM* p = currentItem;
  switch (p->control) {
    case M_SLIDER:
    case M_SLIDER_VARIABLE_STEP:
    case M_SLIDER_IMMEDIATE:
    case M_PROGRESS_BAR:
    case M_NUMERIC_ENTRY:
      vUpdateRanged(p, bForceUpdate);
      break;
    case M_SELECTION_BOX:
      vUpdateSelection(p);
      break;
    case M_CHECK_LIST:
    case M_CHECK_BOX: {
      const M_CHECK_LIST_PARAMETERS& c = p->parameters.checkList;
      p->unitsValue = dbU32(c.getCheck != nullptr ? c.getCheck(c.context) : 0u);
      break;
    }
    case M_ACTION:
    case M_ACTION_HOT:
    case M_ACTION_EXT:
    case M_SUB_MENU:
    case M_SUB_MENU_HOT:
      p->value_string[0] = '\0';
      break;
    case M_ANGLE_ADJUST: {
      const BOOLEAN bSelected = (s_activeMenuItemIndex >= 0 && s_activeMenuItemIndex < s_numActiveMenuItems &&
                                 s_activeMenuList[s_activeMenuItemIndex] == p)
                                    ? TRUE
                                    : FALSE;
      vCopyText(p->value_string, VALUE_STRING_SIZE, bSelected ? "" : T_MENU_pcPhrase(p->pMenuTitle));
      break;
    }
    default:
      break;
  }
  p->value_string[VALUE_STRING_SIZE - 1] = '\0';
}

BOOLEAN T_MENU_bIncrementValue(DATA_TYPE dataType, DB_DATA_TYPE* value, DB_DATA_TYPE* unitsValue,
                               DATA_FORMAT dataFormat, UNIT_TYPE currentUnits, DB_DATA_TYPE maxValue,
                               DB_DATA_TYPE stepValue, U32 u32Count) {
  if (dataFormat == DF_FLOAT) {
    const double dMax = maxValue.fVal;
    const double dStep = stepValue.fVal;
    BOOLEAN bMoved = TRUE;
    double d = unitsValue->fVal;
    if (d >= dMax || dStep <= 0.0) {
      d = (d >= dMax) ? dMax : d;
      bMoved = FALSE;
    } else {
      d = (static_cast<double>(u32Count) + std::round(d / dStep)) * dStep;
      if (d > dMax) d = dMax;
    }
    *unitsValue = dbFloat(static_cast<float>(d));
    *value = dbToInternal(static_cast<float>(d), dataType, dataFormat, currentUnits);
    return bMoved;
  }
  const BOOLEAN bUnsigned = (dataFormat == DF_UNSIGNED32) ? TRUE : FALSE;
  const S64 s64Max = bUnsigned ? static_cast<S64>(maxValue.u32Val) : maxValue.s32Val;
  const S64 s64Step = bUnsigned ? static_cast<S64>(stepValue.u32Val) : stepValue.s32Val;
  S64 s64 = bUnsigned ? static_cast<S64>(unitsValue->u32Val) : unitsValue->s32Val;
  BOOLEAN bMoved = TRUE;
  if (s64 >= s64Max) {
    s64 = s64Max;
    bMoved = FALSE;
  } else {
    s64 += static_cast<S64>(u32Count) * s64Step;
    if (s64 > s64Max) s64 = s64Max;
  }
  *unitsValue = bUnsigned ? dbU32(static_cast<U32>(s64)) : dbS32(static_cast<S32>(s64));
  *value = dbToInternal(static_cast<double>(s64), dataType, dataFormat, currentUnits);
  return bMoved;
}

BOOLEAN T_MENU_bDecrementValue(DATA_TYPE dataType, DB_DATA_TYPE* value, DB_DATA_TYPE* unitsValue,
                               DATA_FORMAT dataFormat, UNIT_TYPE currentUnits, DB_DATA_TYPE minValue,
                               DB_DATA_TYPE stepValue, U32 u32Count) {
  if (dataFormat == DF_FLOAT) {
    const double dMin = minValue.fVal;
    const double dStep = stepValue.fVal;
    BOOLEAN bMoved = TRUE;
    double d = unitsValue->fVal;
    if (d <= dMin || dStep <= 0.0) {
      d = (d <= dMin) ? dMin : d;
      bMoved = FALSE;
    } else {
      d = (std::round(d / dStep) - static_cast<double>(u32Count)) * dStep;
      if (d < dMin) d = dMin;
    }
    *unitsValue = dbFloat(static_cast<float>(d));
    *value = dbToInternal(static_cast<float>(d), dataType, dataFormat, currentUnits);
    return bMoved;
  }
  const BOOLEAN bUnsigned = (dataFormat == DF_UNSIGNED32) ? TRUE : FALSE;
  const S64 s64Min = bUnsigned ? static_cast<S64>(minValue.u32Val) : minValue.s32Val;
  const S64 s64Step = bUnsigned ? static_cast<S64>(stepValue.u32Val) : stepValue.s32Val;
  S64 s64 = bUnsigned ? static_cast<S64>(unitsValue->u32Val) : unitsValue->s32Val;
  BOOLEAN bMoved = TRUE;
  if (s64 <= s64Min) {
    s64 = s64Min;
    bMoved = FALSE;
  } else {
    // Worked in 64 bits: an unsigned value never wraps below zero.
    s64 -= static_cast<S64>(u32Count) * s64Step;
    if (s64 < s64Min) s64 = s64Min;
  }
  *unitsValue = bUnsigned ? dbU32(static_cast<U32>(s64)) : dbS32(static_cast<S32>(s64));
  *value = dbToInternal(static_cast<double>(s64), dataType, dataFormat, currentUnits);
  return bMoved;
}

STEP_LEVEL T_MENU_eGetStepLevel(float val, float lowerStep, float upperStep, U32* increment, BOOLEAN bUp) {
  const STEP_LEVEL eBand = (val <= lowerStep) ? VAR_STEP_1 : (val <= upperStep) ? VAR_STEP_2 : VAR_STEP_3;
  const float fInc = static_cast<float>(*increment);
  if (bUp && eBand == VAR_STEP_1 && val > lowerStep - fInc) {
    *increment = 1;
    return VAR_STEP_2;
  }
  if (bUp && eBand == VAR_STEP_2 && val >= upperStep - 5.0f * fInc) {
    *increment = 1;
    return VAR_STEP_3;
  }
  if (!bUp && eBand == VAR_STEP_2 && val < lowerStep + 5.0f * fInc) {
    *increment = 1;
    return VAR_STEP_2;
  }
  if (!bUp && eBand == VAR_STEP_3 && val < upperStep + 10.0f * fInc) {
    *increment = 1;
    return VAR_STEP_2;
  }
  return eBand;
}

void T_MENU_vWriteValue(const MENU_ITEM* pItem) {
  FOURCHARID id = 0;
  switch (pItem->control) {
    case M_SLIDER:
    case M_SLIDER_VARIABLE_STEP:
    case M_SLIDER_IMMEDIATE:
      id = pItem->parameters.slider.FourCharId;
      break;
    case M_PROGRESS_BAR:
      id = pItem->parameters.progressBar.FourCharId;
      break;
    case M_NUMERIC_ENTRY:
      id = pItem->parameters.numericEntry.FourCharId;
      break;
    case M_SELECTION_BOX:
      id = pItem->parameters.selectionBox.FourCharId;
      break;
    case M_ANGLE_ADJUST:
      id = pItem->parameters.angleAdjust.FourCharId;
      break;
    default:
      return;
  }
  if (id != 0) (void)H_DATABASE_bUpdateValue(id, pItem->value, P_NORMAL);
}
