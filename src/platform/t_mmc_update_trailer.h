// Trailer of a software image on a card: the model names the update names
// its images for, the values of the trailer's texts, and the version an
// image offers a model. Pure functions, callable from any thread; the card
// task's update check and the fuzz target use them.
#pragma once

#include <cstddef>

#include "runtime/l_types.h"

// A model code and the update name of its images.
struct LINUX_MODEL_NAMES {
  U32 u32ModelNumber;
  const char* pName;
};
constexpr U32 T_MMC_MODEL_NAME_ROWS = 98;

// The image's trailer: its last 512 bytes.
constexpr size_t T_MMC_TRAILER_BYTES = 512;

// The row of a model code: 288 row 0, 289 row 1, else the first of rows 2 to
// 97; null when none.
[[nodiscard]] const LINUX_MODEL_NAMES* T_MMC_psFindModelRow(U32 u32Model);
[[nodiscard]] const LINUX_MODEL_NAMES* T_MMC_psModelRow(U32 u32Row);
// The value of "key=value" in a trailer: the first text that starts with the
// key and "=", within the trailer's bytes and before its empty text; FALSE
// when there is none or it does not fit the buffer.
[[nodiscard]] BOOLEAN T_MMC_bTrailerValue(const U8* pu8Trailer, size_t nBytes, const char* pcKey, char* pcValue,
                                          size_t nValue);
// The version of an image (x 1000) whose trailer names the model's update
// name or "all" and a version of one to nine decimal digits; 0 when the
// image is not for the model or its version is none.
[[nodiscard]] U32 T_MMC_u32ImageVersion(const U8* pu8Trailer, size_t nBytes, U32 u32Model);
// A decimal version text ("7.660") as the version x 1000; 0 when it is none.
[[nodiscard]] U32 T_MMC_u32VersionFromText(const char* pcText);
