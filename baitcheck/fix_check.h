// Every mended file read again before it is written, through the same
// loader and checks as any file: a mend that would not do what it means, or
// would do more, is caught here and the file is not written.
#pragma once

#include <string>
#include <string_view>

#include "baitcheck/apply_mends.h"
#include "baitcheck/finding.h"

// Whether `after`, the report of the text `mending` made of the file
// `bytes`, whose report was `before` (both checked with KeptFindings::kAll),
// is what the mends meant. True when
//  - no finding that was mended is left (of its code, on its line);
//  - no finding stands on a line the edits did not write that was not there
//    before (findings about the whole file may go or come with the values;
//    once a UTF-8 mark is removed, those of the lines it hid from the game
//    were there all along);
//  - each of the 38 values the loader reads is the one a mend meant for it
//    (IntendedValue), or else the one it read before.
// Otherwise false, with what went wrong in `why`. Findings are compared
// whole, those no report lists included. Never throws but std::bad_alloc.
bool checkMended(std::string_view bytes, const FileReport& before, const Mending& mending,
                 const FileReport& after, std::string& why);
