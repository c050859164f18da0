// Every mended file read again before it is written, through the same
// loader and checks as any file: a fix that would not do what it means, or
// would do more, is caught here and the file is not written.
#pragma once

#include <string>
#include <string_view>

#include "baitcheck/file_check.h"
#include "baitcheck/fix_plan.h"

// Reads `plan`'s mended bytes of the file `target`, whose bytes were `bytes`
// with the findings `before`. True when
//  - no finding that was mended is left (of its code, on its line);
//  - no finding stands on a line the fixes did not write that was not there
//    before (findings about the whole file may go or come with the values);
//  - each of the 38 values the loader reads is the one a fix meant for it
//    (IntendedValue), or else the one it read before.
// `after` is then the report of the mended file. Otherwise false, with what
// went wrong in `why`. Never throws but std::bad_alloc.
bool checkMended(const CheckTarget& target, std::string_view bytes, const FileReport& before,
                 const FixPlan& plan, FileReport& after, std::string& why);
