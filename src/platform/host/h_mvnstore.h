// Host stand-in of the internal map storage's raw device. On the board the
// storage is a flash device whose file system is mounted as the internal base
// directory; here its raw content is an image file at /dev/mmcblk0 under the
// host root (refused when no host root is set, so a PC's own device is never
// written). Provisioning reads and writes it sequentially from the start.
#pragma once

#include "runtime/l_types.h"

// Opens the storage for sequential reading, or for writing from its start
// (truncating the stand-in's image). FALSE when it cannot be opened.
[[nodiscard]] BOOLEAN H_MVNSTORE_bOpen(BOOLEAN bWrite);
// Bytes read or written; fewer (possibly 0) at the end or on failure.
[[nodiscard]] int H_MVNSTORE_nRead(void* pvDest, int numBytes);
[[nodiscard]] int H_MVNSTORE_nWrite(const void* pvSource, int numBytes);
// Closes the storage; FALSE when pending data could not be written.
BOOLEAN H_MVNSTORE_bClose();
// Test hook: the storage's size in bytes; writes beyond it come up short, as
// on a full device. 0 (the default): no limit.
void H_MVNSTORE_vSetCapacity(U64 u64Bytes);
// After a complete image copy: on the board the image carries its own
// signature file, which appears once the storage is mounted again; the
// stand-in writes that file (the signature text, no line end) into the
// internal base directory. FALSE when it cannot be written.
[[nodiscard]] BOOLEAN H_MVNSTORE_bPublishSignature(const char* pcSignature);

// Tests only: the storage closed, no size limit.
void H_MVNSTORE_vTestReset();
