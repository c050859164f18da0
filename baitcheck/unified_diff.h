// The changes made to a file, as a unified diff that `patch -p1` and
// `git apply` take: "--- a/PATH", "+++ b/PATH", then hunks of the lines
// that changed with three lines of context around them. Lines are what patch
// takes for lines: bytes up to and including a line feed, so a CR before it
// stays part of its line, and any bytes (those of a UTF-16 file included)
// pass through as they are.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "text/line_editor.h"  // ByteChange

// Lines of context around each change.
constexpr std::size_t kDiffContext = 3;

// The diff that turns `oldBytes` into `newBytes` for the file at `path`
// (relative to where patch is run, "/" between folders), given where they
// differ (`changes`, in order, as TextEdits gives them: the bytes between
// changes are equal). A path holding anything beyond printable ASCII, a
// space, a quote or a backslash is written quoted, with C escapes, as git
// writes it. Empty when nothing changed.
std::string unifiedDiff(std::string_view path, std::string_view oldBytes, std::string_view newBytes,
                        const std::vector<ByteChange>& changes);
