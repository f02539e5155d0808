// Text resources of a chart in its languages, and its port-services
// directory: the language directory, the choice of language, the index of
// the chosen language's text records and the look-up of a text by id, and
// the walk over the addresses of the port-services tables. Pure functions
// over the caller's contexts.
//
// Records (little-endian): language directory, type 5: entries of 2 letters,
// a unicode byte and the U32 address of the language's first text record;
// text resources, type 48: U16 lowest and highest id, then {U16 id, U16
// length, the bytes} in increasing id, a language's records running up to a
// type-0 record; port-services directory, type 6: U32 table addresses.
#pragma once

#include "chartlib/ch2_types.h"

// Reads the first CH2_LANGUAGES entries of the chart's language directory
// (CH2_ERR_NO_LANGUAGE_DIRECTORY without one); *count gets their number.
ERRORCODE ch2_LoadLanguageDirectory(SINT chartId, RESOURCECONTEXT2* rc, SINT* count);
// Selects the first language of the two letters; CH2_WARN_NO_LANGUAGE, the
// selection kept, when the chart has none such.
ERRORCODE ch2_SetLanguage(const UCHAR code[2], RESOURCECONTEXT2* rc);
ERRORCODE ch2_GetLanguage(UCHAR code[2], const RESOURCECONTEXT2* rc);
// Indexes the selected language's text records, CH2_TEXT_RANGES at most
// (CH2_WARN_TEXT_TABLE_FULL: the rest is looked up by walking).
ERRORCODE ch2_LoadTextResourceTable(RESOURCECONTEXT2* rc);
// Copies the text of the id, at most *length bytes (the buffer's size);
// *length gets the bytes copied (for a unicode language, the entry's length
// when the whole entry fitted). Not zero-terminated. A text missing in the
// selected language is taken from the first.
ERRORCODE ch2_GetResourceText(UINT32 id, RESOURCECONTEXT2* rc, UCHAR* text, UINT16* length);
// The same without index, walking the language's records.
ERRORCODE GetResourceTextFromLanguage(SINT chartId, UINT32 id, LANGUAGEDIRECTORYITEM2 item, UCHAR* text,
                                      UINT16* length);

// Finds the chart's port-services directory (CH2_WARN_NO_PORT_DIRECTORY
// without one).
ERRORCODE ch2_LoadBluePagesDirectory(SINT chartId, BLUEPAGESCONTEXT2* bp);
// The next table address (first = 1: the first); CH2_WARN_PORT_DIRECTORY_END
// after the last, until restarted.
ERRORCODE ch2_GetBluePagesAddress(BLUEPAGESCONTEXT2* bp, UINT32* address, SINT first);
