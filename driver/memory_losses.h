// The lines that say what a run lost when memory ran out while it loaded
// the catalogue. The run goes on (the rest of the catalogue still gets its
// reports) but ends with status 1; each line names the bait file as its
// console line does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

// Writes "banalyse: tackle/baits/NAME: out of memory; the bait is left out"
// to `errors`, for a bait file whose record could not be allocated. `name`
// is the file's shown name; its control bytes are shown as "?".
void sayBaitLeftOut(std::FILE* errors, std::string_view name);

// Writes one such line per LostToMemory bit set in `lost` (catalogue/
// bait_record.h), saying "loaded with default values" or which text ("its
// name", "its description", ...) "is left empty". Returns the number of
// lines written, 0 for a whole record.
std::size_t sayRecordLosses(std::FILE* errors, std::string_view name, std::uint8_t lost);

// Neither function allocates: a line that says memory ran out cannot itself
// fail for lack of memory. A long name takes several writes.
