// Attributes of features and the S-57 code tables: the iterator over a
// feature's attributes, the fetch of one attribute by its code, the reading
// of one stored value by its storage letter, and the look-ups in the object
// class, attribute encoding and English text tables (src/generated/g_s57.*).
// Pure functions over the caller's contexts and constant tables.
//
// A feature's attribute data holds one value for each position of its
// class's attribute list whose bit is set in the attribute-present mask, in
// position order (mask 1 bit 31 is position 0, mask 2 bit 0 position 63).
// Storage letters: A, S a count byte and the bytes (255 unknown, 254 not
// available); B, T, G U16 text ids (1, 2); D display control per zoom level;
// E U8 (255, 254); H S16, I S32, M S32 (0x7FFF.., 0x7FFE..); J U16, O U16,
// K U32, P U32 (0xFFFF.., 0xFFFE..); L a count byte and the values; N U16.
#pragma once

#include "chartlib/ch2_types.h"

// The next attribute the feature carries (first = 1: its first);
// CH2_WARN_NO_MORE_ATTRIBUTES after the last or at the end of its data.
ERRORCODE ch2_GetAttribute(const MAPCONTEXT2* ctx, FEATURECONTEXT2* feat, ATTRIBUTEINFO2* out, SINT first);
// The attribute with the code: CH2_WARN_NO_ATTRIBUTE_DATA, CH2_WARN_ATTRIBUTE_ABSENT
// or CH2_ERR_ATTRIBUTE_NOT_FOUND when it cannot be had.
ERRORCODE ch2_GetSpecificAttribute(const MAPCONTEXT2* ctx, FEATURECONTEXT2* feat, ATTRIBUTEINFO2* out, UINT16 code);
// One stored value at the reading position, which moves past it.
ERRORCODE GetAttributeIntoAttributeInfo(CHARTCONTEXT2* at, const FEATURECONTEXT2* feat, UCHAR objectType,
                                        UINT16 code, ATTRIBUTEINFO2* out);
ERRORCODE ch2_DecodeAttributeDisplayControl(const ATTRIBUTEDSPCNT2* d, SINT* a, SINT* b, SINT* c, SINT* e,
                                            SINT* size, SINT* rotation, SINT* dx, SINT* dy);

// The object class's acronym ("undef" for an unused row); null outside 0..255.
[[nodiscard]] const char* ch2_GetS57CodeTextPointer(SINT objectType);
// The object type of an acronym, -1 for none.
[[nodiscard]] SINT ch2_GetS57TypeFromAcronym(const char* acronym);
// Position 0..63 of the code in the class's list, -1 when not in it.
[[nodiscard]] SINT ch2_PositionOfAttributeInList(SINT objectType, UINT16 code);
// The code at the position of the class's list, 0 for none.
[[nodiscard]] UINT16 ch2_AttributeAtPositionForS57(SINT objectType, SINT position);
// The storage letter of the code, 0 for an unknown code.
[[nodiscard]] char ch2_GetAttributeStorageType(UINT16 code);
// 0 with the divisor (or first text index), the unit byte and the byte after
// it; -1 for codes above 257.
[[nodiscard]] SINT ch2_GetAttributeDetailsFromAttributeCode(UINT16 code, SINT* divisor, UCHAR unit[2]);
// The attribute's acronym for codes 1 to 258, null otherwise.
[[nodiscard]] const char* ch2_GetAttributeCodeTextPointer(UINT16 code);
[[nodiscard]] const char* ch2_GetAttributeTextDescription(UINT16 code);
// The code of an attribute acronym, 0 for none.
[[nodiscard]] UINT16 ch2_GetAttributeCodeFromAcronym(const char* acronym);
// The English text of an enumerated value: null for value 0 and for
// attributes that are not enumerated (E, L).
[[nodiscard]] const char* ch2_GetAttributeEnumText(UINT16 code, U8 value);
