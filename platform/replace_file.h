// Replacing a file's content so that, whatever fails, the old file stays as
// it was: the new content goes into a new file beside it, is flushed to the
// disk, and only then takes the old one's place in one step. Every call goes
// through the file-call seam (file_calls.h).
#pragma once

#include <string>
#include <string_view>

// Replaces the content of the regular file `path` (open form) with
// `content`, when it still holds exactly `expected`, keeping its permissions
// (file_calls.h: setFilePermissions).
//
// The file is refused, unchanged, when it is no regular file, is a link, has
// more than one name, is read-only, or holds other bytes than `expected`, or
// changes while the new file is written (its size, time of change or
// identity). The new file, in the same folder, is named after the old one
// with ".baitcheck-new" (and a number, when such a name is taken), so that it
// never passes for a bait file.
//
// Returns true when the file was replaced. Otherwise returns false with a
// reason in a player's words in `why` ("it is read-only", "the new file
// cannot be written (No space left on device)"): the file at `path` holds
// what it held, and the new file is removed (when that fails as well, `why`
// names it). Never throws but std::bad_alloc.
bool replaceFileContent(const std::string& path, std::string_view expected,
                        std::string_view content, std::string& why);
