// Service directories: lists of text items, one per service, each that
// service's attribute list. Filtering returns a new directory the caller
// owns; the global directory, rebuilt from searches, is shared under mutex
// RES_GLOBAL_SERVICE_DIRECTORY between obtain and release.
#pragma once

#include "runtime/l_types.h"

struct RealServiceDirectoryType {
  U32 u32Allocated;    // capacity of the array, grown by 32
  U32 u32Used;         // items
  char** pValueArray;  // items in the block pools, in insertion order
};
typedef RealServiceDirectoryType ServiceDirectoryType;

constexpr U32 SERVICE_DIRECTORY_GROW = 32;

// An empty directory; none when memory is short.
[[nodiscard]] ServiceDirectoryType* U_SERVICE_DIRECTORY_pNew();
// Appends a string of the block pools and takes it over; FALSE for no directory.
[[nodiscard]] BOOLEAN U_SERVICE_DIRECTORY_bAddElement(ServiceDirectoryType* pDirectory, char* pcElement);
// Offered, removes nothing: FALSE.
[[nodiscard]] BOOLEAN U_SERVICE_DIRECTORY_bRemoveElement(ServiceDirectoryType* pDirectory, const char* pcElement);
[[nodiscard]] U32 U_SERVICE_DIRECTORY_u32GetNumberOfItems(const ServiceDirectoryType* pDirectory);
// The item (still the directory's); none past the end or for no directory.
[[nodiscard]] const char* U_SERVICE_DIRECTORY_u32GetItem(const ServiceDirectoryType* pDirectory, U32 u32Index);
// TRUE when an item equals the text exactly.
[[nodiscard]] BOOLEAN U_SERVICE_DIRECTORY_pcContainsItem(const ServiceDirectoryType* pDirectory, const char* pcItem);
void U_SERVICE_DIRECTORY_vFree(ServiceDirectoryType* pDirectory);
// Logs every item (a debugging aid).
void U_SERVICE_DIRECTORY_vPrint(const ServiceDirectoryType* pDirectory);

// Copies of the items holding the text anywhere (case counts), in order;
// none when nothing matches or there is no directory.
[[nodiscard]] ServiceDirectoryType* U_SERVICE_DIRECTORY_pcFindElementsMatchingAttribute(
    const ServiceDirectoryType* pDirectory, const char* pcMatchAttribute);
// The items holding every text of the list, which ends with a null entry;
// none when nothing matches, for no directory or an empty list.
[[nodiscard]] ServiceDirectoryType* U_SERVICE_DIRECTORY_pcFindElementsMatchingAttributes(
    const ServiceDirectoryType* pDirectory, const char* pcAttribute, ...);
// Copies of the items of A, in A's order, equal to no item of B; empty (not
// none) when all are in B; none when either is missing.
[[nodiscard]] ServiceDirectoryType* U_SERVICE_DIRECTORY_pcSetDifference(const ServiceDirectoryType* pDirectoryA,
                                                                        const ServiceDirectoryType* pDirectoryB);

// Takes the lock and returns the global directory; none, holding no lock,
// when there is none. Each directory obtained is released once.
[[nodiscard]] ServiceDirectoryType* U_SERVICE_DIRECTORY_pObtainGobalServiceDirectory();
void U_SERVICE_DIRECTORY_vReleaseGobalServiceDirectory(ServiceDirectoryType* pDirectory);
// Installs the directory as the global one (which now owns it), releasing
// the old one, under the lock; none empties the slot. Always TRUE.
BOOLEAN U_SERVICE_DIRECTORY_bSetGobalServiceDirectory(ServiceDirectoryType* pDirectory);
