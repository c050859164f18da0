// A profile file read from disk, as the platform's profile reader reads one
// by its path: the last file read is kept, so that the loader's series of
// requests naming one file reads it once (rule 1 of profile_reader.h).
#pragma once

#include <cstddef>
#include <string_view>

#include "profile/profile_reader.h"

// The document of the file at `path` (rule 1). The reader keeps the last file
// it read, so a series of calls naming the same file reads it once; call
// releaseProfileFile() when done with it, after which the next call reads
// the file afresh. A file too large for the memory left has no sections, and
// profileFileLostToMemory says so; memory that any file needs (its path)
// running out throws std::bad_alloc. Valid until the next call naming
// another path, or releaseProfileFile().
const ProfileDocument& readProfileFile(std::string_view path);

// getProfileString for the file at `path`, as readProfileFile keeps it.
std::size_t readProfileString(std::string_view section, std::string_view key,
                              std::string_view defaultText, std::string_view path, char* out,
                              std::size_t outSize);

// True when the file kept by readProfileFile was too large for the memory
// left, so that it has no sections; false once it is released.
bool profileFileLostToMemory();

// Drops the file kept by readProfileFile.
void releaseProfileFile();
