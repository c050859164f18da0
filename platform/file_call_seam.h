// The counting, failing and watching of file calls, for the files that make
// them (file_calls.cc, folder_lock.cc): each call of a kind is counted
// before it is made, may be made to fail there as the system would fail it,
// and is told to the watcher once made (platform/file_calls.h).
#pragma once

#include <string_view>

#include "platform/file_calls.h"

// Counts one call of kind `call`; true when this is the one to fail, with
// errno set as a failing device would set it.
bool fileCallFailsNow(FileCall call);

// Tells the watcher, if any, of a call made, keeping errno as it was.
void tellFileCall(FileCall call, std::string_view subject, bool failed);
