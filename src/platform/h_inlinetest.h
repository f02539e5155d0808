// Host services of the factory test: the check of the chart files against
// their checksum list, run by the factory-test task's "m" command and at
// burn-in, and the quoting of a file name for a shell command line.
#pragma once

#include <cstddef>

#include "runtime/l_types.h"

// TRUE at once when SNMV is TRUE; otherwise checks the files the list names
// with "md5sum -c" and, when every one matches, sets SNMV TRUE (priority 1,
// no time-out) and asks for the settings to be saved.
[[nodiscard]] BOOLEAN H_INLINETEST_bVerifyMapChecksums(const char* pcChecksumFile);

// Writes the text as one shell word in single quotes (each quote in it
// becomes '\''); FALSE, with pcOut empty, when it does not fit.
[[nodiscard]] BOOLEAN H_INLINETEST_bShellQuote(const char* pcText, char* pcOut, size_t nOut);
