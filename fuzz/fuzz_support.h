// Helpers shared by the fuzz targets: a private temporary folder per process
// (removed at exit), files written from input sections, and the split of one
// input into the sections a target feeds to several files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The process's private folder, made at the first call under $TMPDIR (or
// /tmp) and removed with everything in it when the process exits normally.
const std::string& FUZZ_sTempDir();
// Removes everything below the folder, keeping the folder itself.
void FUZZ_vClearDir(const std::string& sDir);
// Makes a folder and its parents.
bool FUZZ_bMakeDirs(const std::string& sDir);
// Writes the bytes as the whole file (parents made as needed).
bool FUZZ_bWriteFile(const std::string& sPath, std::string_view bytes);
// Splits the input at every occurrence of the separator; always nParts
// sections (missing ones are empty; the last takes the rest).
std::vector<std::string_view> FUZZ_vSplit(const uint8_t* pu8Data, size_t nSize, std::string_view sSeparator,
                                          size_t nParts);
// Removes a file tree (files, links and folders; links are not followed).
void FUZZ_vRemoveTree(const std::string& sPath);
