// The bait record of a bait file already read and parsed, as the loader
// (catalogue/bait_file.h: readBaitFile) reads it from the file: for checking
// bytes that are not on disk, such as a file as it would be once mended.
// Stands in until the loader itself reads from a parsed document;
// document_record_test.cc holds the two to the same values.
#pragma once

#include "catalogue/bait_record.h"
#include "platform/profile_reader.h"

// Fills `record` from `document` as readBaitFile fills it from a file, its
// path `path`: the 38 keys, defaults, the two corrections, the profile left
// unscaled.
void readBaitDocument(BaitRecord& record, const ProfileDocument& document, const char* path);
