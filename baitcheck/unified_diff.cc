#include "baitcheck/unified_diff.h"

#include <algorithm>

namespace {

// "a/PATH", quoted when patch would otherwise misread it.
std::string diffName(char side, std::string_view path) {
  const bool plain = std::all_of(path.begin(), path.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte > 0x20 && byte < 0x7F && c != '"' && c != '\\';
  });
  std::string name{side, '/'};
  if (plain) {
    return name.append(path);
  }
  std::string quoted = "\"" + name;
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    const char* escape = c == '"'    ? "\\\""
                         : c == '\\' ? "\\\\"
                         : c == '\t' ? "\\t"
                         : c == '\n' ? "\\n"
                         : c == '\r' ? "\\r"
                                     : nullptr;
    if (escape != nullptr) {
      quoted.append(escape);
    } else if (byte < 0x20 || byte >= 0x7F) {
      quoted.push_back('\\');
      quoted.push_back(static_cast<char>('0' + (byte >> 6)));
      quoted.push_back(static_cast<char>('0' + (byte >> 3 & 7)));
      quoted.push_back(static_cast<char>('0' + (byte & 7)));
    } else {
      quoted.push_back(c);
    }
  }
  return quoted + "\"";
}

bool atLineStart(std::string_view bytes, std::size_t pos) {
  return pos == 0 || bytes[pos - 1] == '\n';
}

// A change without the bytes its two sides share at either end; false when
// nothing is left of it.
bool trimmed(std::string_view oldBytes, std::string_view newBytes, ByteChange& c) {
  while (c.oldBegin < c.oldEnd && c.newBegin < c.newEnd &&
         oldBytes[c.oldBegin] == newBytes[c.newBegin]) {
    ++c.oldBegin;
    ++c.newBegin;
  }
  while (c.oldBegin < c.oldEnd && c.newBegin < c.newEnd &&
         oldBytes[c.oldEnd - 1] == newBytes[c.newEnd - 1]) {
    --c.oldEnd;
    --c.newEnd;
  }
  return c.oldBegin < c.oldEnd || c.newBegin < c.newEnd;
}

// The changes grown to whole lines on both sides, those that then meet
// joined into one.
std::vector<ByteChange> wholeLines(std::string_view oldBytes, std::string_view newBytes,
                                   std::vector<ByteChange> changes) {
  std::vector<ByteChange> regions;
  for (std::size_t i = 0; i < changes.size();) {
    ByteChange region = changes[i++];
    if (!trimmed(oldBytes, newBytes, region)) {
      continue;
    }
    // The bytes before a change are equal on both sides, and so are those
    // after it up to the next change.
    while (!atLineStart(oldBytes, region.oldBegin)) {
      --region.oldBegin;
      --region.newBegin;
    }
    while (!(atLineStart(oldBytes, region.oldEnd) && atLineStart(newBytes, region.newEnd)) &&
           region.oldEnd < oldBytes.size()) {
      if (i < changes.size() && changes[i].oldBegin == region.oldEnd) {
        region.oldEnd = changes[i].oldEnd;
        region.newEnd = changes[i].newEnd;
        ++i;
      } else {
        ++region.oldEnd;
        ++region.newEnd;
      }
    }
    if (!regions.empty() && regions.back().oldEnd >= region.oldBegin) {
      regions.back().oldEnd = region.oldEnd;
      regions.back().newEnd = region.newEnd;
    } else {
      regions.push_back(region);
    }
  }
  return regions;
}

// The bytes split where patch splits lines: after each line feed.
class Lines {
 public:
  explicit Lines(std::string_view bytes) : bytes_(bytes) {
    for (std::size_t pos = 0; pos < bytes.size();) {
      starts_.push_back(pos);
      const std::size_t feed = bytes.find('\n', pos);
      pos = feed == std::string_view::npos ? bytes.size() : feed + 1;
    }
    starts_.push_back(bytes.size());
  }
  std::size_t count() const { return starts_.size() - 1; }
  // The line that starts at `pos`, a line start or the end.
  std::size_t lineAt(std::size_t pos) const {
    return static_cast<std::size_t>(std::lower_bound(starts_.begin(), starts_.end(), pos) -
                                    starts_.begin());
  }
  void append(char mark, std::size_t line, std::string& out) const {
    const std::string_view text = bytes_.substr(starts_[line], starts_[line + 1] - starts_[line]);
    out.push_back(mark);
    out.append(text);
    if (text.empty() || text.back() != '\n') {
      out.append("\n\\ No newline at end of file\n");
    }
  }

 private:
  std::string_view bytes_;
  std::vector<std::size_t> starts_;
};

// Line ranges of one change: [oldBegin, oldEnd) and [newBegin, newEnd).
struct LineRange {
  std::size_t oldBegin, oldEnd, newBegin, newEnd;
};

// "-3,7" or "+3,7". (Appended piece by piece: GCC 12 wrongly warns of
// overlapping copies in chains of string additions.)
void appendRange(char side, std::size_t begin, std::size_t count, std::string& out) {
  out.push_back(side);
  // An empty range names the line before it, as diff does.
  out.append(std::to_string(count == 0 ? begin : begin + 1));
  if (count != 1) {
    out.push_back(',');
    out.append(std::to_string(count));
  }
}

void appendHunk(const Lines& oldLines, const Lines& newLines, const std::vector<LineRange>& ranges,
                std::size_t first, std::size_t last, std::string& out) {
  const std::size_t before = std::min(kDiffContext, ranges[first].oldBegin);
  const std::size_t after = std::min(kDiffContext, oldLines.count() - ranges[last].oldEnd);
  const std::size_t oldBegin = ranges[first].oldBegin - before;
  const std::size_t newBegin = ranges[first].newBegin - before;
  const std::size_t oldCount = ranges[last].oldEnd + after - oldBegin;
  const std::size_t newCount = ranges[last].newEnd + after - newBegin;
  out.append("@@ ");
  appendRange('-', oldBegin, oldCount, out);
  out.push_back(' ');
  appendRange('+', newBegin, newCount, out);
  out.append(" @@\n");
  std::size_t line = oldBegin;
  for (std::size_t r = first; r <= last; ++r) {
    for (; line < ranges[r].oldBegin; ++line) {
      oldLines.append(' ', line, out);
    }
    for (; line < ranges[r].oldEnd; ++line) {
      oldLines.append('-', line, out);
    }
    for (std::size_t added = ranges[r].newBegin; added < ranges[r].newEnd; ++added) {
      newLines.append('+', added, out);
    }
  }
  for (; line < ranges[last].oldEnd + after; ++line) {
    oldLines.append(' ', line, out);
  }
}

}  // namespace

std::string unifiedDiff(std::string_view path, std::string_view oldBytes, std::string_view newBytes,
                        const std::vector<ByteChange>& changes) {
  const std::vector<ByteChange> regions = wholeLines(oldBytes, newBytes, changes);
  if (regions.empty()) {
    return {};
  }
  const Lines oldLines(oldBytes);
  const Lines newLines(newBytes);
  std::vector<LineRange> ranges;
  ranges.reserve(regions.size());
  for (const ByteChange& region : regions) {
    ranges.push_back(LineRange{oldLines.lineAt(region.oldBegin), oldLines.lineAt(region.oldEnd),
                               newLines.lineAt(region.newBegin), newLines.lineAt(region.newEnd)});
  }
  std::string out = "--- ";
  out.append(diffName('a', path)).append("\n+++ ").append(diffName('b', path)).push_back('\n');
  // Changes whose contexts meet share a hunk.
  for (std::size_t first = 0; first < ranges.size();) {
    std::size_t last = first;
    while (last + 1 < ranges.size() &&
           ranges[last + 1].oldBegin - ranges[last].oldEnd <= 2 * kDiffContext) {
      ++last;
    }
    appendHunk(oldLines, newLines, ranges, first, last, out);
    first = last + 1;
  }
  return out;
}
