// Languages, text resources and the port-services directory.
#include "chartlib/ch2_text.h"

#include "chartlib/ch2_utils.h"

namespace {

constexpr U32 LANGUAGE_ENTRY_BYTES = 7;
constexpr U32 PORT_ADDRESS_BYTES = 4;
constexpr UINT32 LOWEST_TEXT_ID = 9;
constexpr SINT NO_CHART = -1;

// Copies an entry's text of n bytes at the reading position.
void vCopy(CHARTCONTEXT2* c, UCHAR unicode, U32 n, UCHAR* text, UINT16* length) {
  const U32 copied = n < *length ? n : *length;
  // A unicode text goes in whole 16-bit units, low byte first as stored.
  const U32 bytes = unicode == 1 ? copied & ~1u : copied;
  if (bytes > 0) (void)ch2_ReadBlock(text, static_cast<S32>(bytes), c);
  *length = static_cast<UINT16>(copied);
}

// Scans a record's entries from the reading position up to end for the id;
// NV_OK with the text copied, else CH2_WARN_TEXT_NOT_FOUND.
ERRORCODE eScan(CHARTCONTEXT2* c, UINT32 end, UINT32 id, UCHAR unicode, UCHAR* text, UINT16* length) {
  while (c->Address < end) {
    // The entry's id and length in one read: a look-up passes over some
    // sixteen entries, and each read of the chart takes the cache's lock.
    const U32 head = ch2_ReadLong(c);
    const U32 entryId = head & 0xFFFFu;
    const U32 n = head >> 16;
    if (entryId == id) {
      vCopy(c, unicode, n, text, length);
      return NV_OK;
    }
    if (entryId > id) break;  // entries are in increasing id
    c->Address = CH2_u32Advance(c->Address, n);
  }
  return CH2_WARN_TEXT_NOT_FOUND;
}

// The walk over a language's records from an address, without index.
ERRORCODE eWalk(SINT chartId, UINT32 from, UINT32 id, UCHAR unicode, UCHAR* text, UINT16* length) {
  RECORDCONTEXT2 rc{};
  (void)SetRecordContext(&rc, chartId, from);
  for (SINT type = GetRecordTypeAndLength(&rc); type != CH2_REC_LINK; type = GetNextRecordTypeAndLength(&rc)) {
    if (type != CH2_REC_TEXT_RESOURCE || IsRecordDeleted(&rc) != 0) continue;
    const U32 lo = CH2_u32ReadWord(&rc.sChartContext), hi = CH2_u32ReadWord(&rc.sChartContext);
    if (id < lo || id > hi) continue;
    return eScan(&rc.sChartContext, rc.ulNextRecordAddress, id, unicode, text, length);
  }
  return CH2_WARN_TEXT_NOT_FOUND;
}

// The address of the current record's head.
UINT32 u32RecordHead(const RECORDCONTEXT2& r) { return r.ulRecordAddress - 2u - r.ucNoOfBytesForLengthsWithinRecord; }

bool bSelected(const RESOURCECONTEXT2* rc) {
  return rc->usCurrentlySelectedLanguage < rc->sLanguageDirectory.iNumOfLanguages &&
         rc->usCurrentlySelectedLanguage < CH2_LANGUAGES;
}

// The text from the index of the selected language.
ERRORCODE eIndexed(RESOURCECONTEXT2* rc, UINT32 id, UCHAR* text, UINT16* length) {
  const RESOURCETABLE2& t = rc->sTextResourceTable;
  const LANGUAGEDIRECTORYITEM2& item = rc->sLanguageDirectory.sLanglist[rc->usCurrentlySelectedLanguage];
  const SINT n = t.iNumOfEntries > CH2_TEXT_RANGES ? CH2_TEXT_RANGES : t.iNumOfEntries;
  if (n <= 0) return GetResourceTextFromLanguage(rc->iChartDeviceId, id, item, text, length);
  if (id > t.usMaxId[n - 1])
    return eWalk(rc->iChartDeviceId, t.ulAddressOfFirstRecordOutsideTable, id, item.ucUnicodeIndicator, text, length);
  SINT lo = 0, hi = n - 1;
  while (lo <= hi) {
    const SINT mid = (lo + hi + 1) / 2;
    if (id < t.usMinId[mid]) {
      hi = mid - 1;
    } else if (id > t.usMaxId[mid]) {
      lo = mid + 1;
    } else {
      // The record's entries end, at the latest, with its highest id.
      CHARTCONTEXT2 c{rc->iChartDeviceId, t.ulStartAddress[mid], CH2_READ_DIRECTORY};
      return eScan(&c, 0xFFFFFFFFu, id, item.ucUnicodeIndicator, text, length);
    }
  }
  return CH2_WARN_TEXT_NOT_FOUND;
}

}  // namespace

ERRORCODE ch2_LoadLanguageDirectory(SINT chartId, RESOURCECONTEXT2* rc, SINT* count) {
  *count = 0;
  const ERRORCODE presence = ch2_ChartPresence(chartId);
  if (CH2_bIsWarning(presence)) return presence;
  RECORDCONTEXT2 r{};
  (void)SetRecordContext(&r, chartId, 0);
  if (FindRecord(&r, CH2_REC_LANGUAGE_DIRECTORY) != CH2_REC_LANGUAGE_DIRECTORY) return CH2_ERR_NO_LANGUAGE_DIRECTORY;
  LANGUAGEDIRECTORY2& dir = rc->sLanguageDirectory;
  CHARTCONTEXT2* c = &r.sChartContext;
  SINT n = 0;
  // Entries past the list's room are not read: the context stays whole.
  while (n < CH2_LANGUAGES && c->Address < r.ulNextRecordAddress &&
         r.ulNextRecordAddress - c->Address >= LANGUAGE_ENTRY_BYTES) {
    LANGUAGEDIRECTORYITEM2& item = dir.sLanglist[n];
    item.cLanguage[0] = static_cast<UCHAR>(ch2_ReadByte(c));
    item.cLanguage[1] = static_cast<UCHAR>(ch2_ReadByte(c));
    item.ucUnicodeIndicator = static_cast<UCHAR>(ch2_ReadByte(c));
    item.ulAddressOfTheResourceTable = ch2_ReadLong(c);
    ++n;
  }
  dir.iNumOfLanguages = n;
  *count = n;
  return ch2_ChartPresence(chartId);
}

ERRORCODE ch2_SetLanguage(const UCHAR code[2], RESOURCECONTEXT2* rc) {
  const LANGUAGEDIRECTORY2& dir = rc->sLanguageDirectory;
  const SINT n = dir.iNumOfLanguages > CH2_LANGUAGES ? CH2_LANGUAGES : dir.iNumOfLanguages;
  for (SINT i = 0; i < n || i == 0; ++i) {
    if (dir.sLanglist[i].cLanguage[0] == code[0] && dir.sLanglist[i].cLanguage[1] == code[1]) {
      rc->usCurrentlySelectedLanguage = static_cast<UINT16>(i);
      return NV_OK;
    }
  }
  return CH2_WARN_NO_LANGUAGE;
}

ERRORCODE ch2_GetLanguage(UCHAR code[2], const RESOURCECONTEXT2* rc) {
  const UINT16 i = rc->usCurrentlySelectedLanguage;
  code[0] = i < CH2_LANGUAGES ? rc->sLanguageDirectory.sLanglist[i].cLanguage[0] : 0;
  code[1] = i < CH2_LANGUAGES ? rc->sLanguageDirectory.sLanglist[i].cLanguage[1] : 0;
  return NV_OK;
}

ERRORCODE ch2_LoadTextResourceTable(RESOURCECONTEXT2* rc) {
  if (!bSelected(rc)) return CH2_ERR_LANGUAGE_INDEX;
  RESOURCETABLE2& t = rc->sTextResourceTable;
  t.iNumOfEntries = 0;
  const LANGUAGEDIRECTORYITEM2& item = rc->sLanguageDirectory.sLanglist[rc->usCurrentlySelectedLanguage];
  RECORDCONTEXT2 r{};
  (void)SetRecordContext(&r, rc->iChartDeviceId, item.ulAddressOfTheResourceTable);
  SINT n = 0;
  SINT type = GetRecordTypeAndLength(&r);
  for (; type != CH2_REC_LINK; type = GetNextRecordTypeAndLength(&r)) {
    if (type != CH2_REC_TEXT_RESOURCE || IsRecordDeleted(&r) != 0) continue;
    if (n == CH2_TEXT_RANGES) {
      // The index is full: this record and the rest are walked from here.
      t.iNumOfEntries = n;
      t.ulAddressOfFirstRecordOutsideTable = u32RecordHead(r);
      return CH2_WARN_TEXT_TABLE_FULL;
    }
    t.usMinId[n] = static_cast<UINT16>(CH2_u32ReadWord(&r.sChartContext));
    t.usMaxId[n] = static_cast<UINT16>(CH2_u32ReadWord(&r.sChartContext));
    t.ulStartAddress[n] = r.sChartContext.Address;
    ++n;
  }
  // Every record is indexed: the walk for ids above the last range meets the
  // language's closing link at once, instead of going on into the records
  // that follow it (the next language's texts).
  t.iNumOfEntries = n;
  t.ulAddressOfFirstRecordOutsideTable = u32RecordHead(r);
  return NV_OK;
}

ERRORCODE ch2_GetResourceText(UINT32 id, RESOURCECONTEXT2* rc, UCHAR* text, UINT16* length) {
  if (id < LOWEST_TEXT_ID) {
    if (*length > 0) text[0] = 0;
    *length = 0;
    return CH2_WARN_TEXT_ID_LOW;
  }
  if (!bSelected(rc)) return CH2_ERR_LANGUAGE_INDEX;
  const UINT16 size = *length;
  const ERRORCODE e = eIndexed(rc, id, text, length);
  if (e != CH2_WARN_TEXT_NOT_FOUND || rc->usCurrentlySelectedLanguage == 0) return e;
  *length = size;
  return GetResourceTextFromLanguage(rc->iChartDeviceId, id, rc->sLanguageDirectory.sLanglist[0], text, length);
}

ERRORCODE GetResourceTextFromLanguage(SINT chartId, UINT32 id, LANGUAGEDIRECTORYITEM2 item, UCHAR* text,
                                      UINT16* length) {
  return eWalk(chartId, item.ulAddressOfTheResourceTable, id, item.ucUnicodeIndicator, text, length);
}

ERRORCODE ch2_LoadBluePagesDirectory(SINT chartId, BLUEPAGESCONTEXT2* bp) {
  const ERRORCODE presence = ch2_ChartPresence(chartId);
  if (CH2_bIsWarning(presence)) return presence;
  bp->ulNextAddress = 0xFFFFFFFFu;
  RECORDCONTEXT2 r{};
  (void)SetRecordContext(&r, chartId, 0);
  if (FindRecord(&r, CH2_REC_PORT_DIRECTORY) != CH2_REC_PORT_DIRECTORY) {
    bp->iChartId = NO_CHART;
    bp->ulBeginAddress = bp->ulEndAddress = 0xFFFFFFFFu;
    return CH2_WARN_NO_PORT_DIRECTORY;
  }
  bp->iChartId = chartId;
  bp->ulBeginAddress = r.ulRecordAddress;
  bp->ulEndAddress = r.ulNextRecordAddress;
  return presence;
}

ERRORCODE ch2_GetBluePagesAddress(BLUEPAGESCONTEXT2* bp, UINT32* address, SINT first) {
  *address = 0xFFFFFFFFu;
  if (bp->iChartId == NO_CHART) return CH2_WARN_NO_PORT_DIRECTORY;
  if (first == 1) bp->ulNextAddress = bp->ulBeginAddress;
  // A whole address must remain: a directory of odd length ends at its last
  // whole one instead of reading past itself.
  if (bp->ulNextAddress < bp->ulBeginAddress || bp->ulNextAddress >= bp->ulEndAddress ||
      bp->ulEndAddress - bp->ulNextAddress < PORT_ADDRESS_BYTES)
    return CH2_WARN_PORT_DIRECTORY_END;
  const ERRORCODE presence = ch2_ChartPresence(bp->iChartId);
  CHARTCONTEXT2 c{bp->iChartId, bp->ulNextAddress, CH2_READ_DIRECTORY};
  *address = ch2_ReadLong(&c);
  bp->ulNextAddress = c.Address;
  return presence;
}
