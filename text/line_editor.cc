#include "text/line_editor.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "text/utf16.h"

namespace {

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

std::uint32_t unitAt(std::string_view bytes, std::size_t pos, std::size_t unitSize) {
  const auto low = static_cast<unsigned char>(bytes[pos]);
  return unitSize == 1
             ? low
             : low | static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[pos + 1])) << 8;
}

}  // namespace

FileText::FileText(std::string_view bytes) : bytes_(bytes), encoding_(textEncodingOf(bytes)) {
  const std::size_t unitSize = encoding_ == TextEncoding::kUtf16Le ? 2 : 1;
  markSize_ = markSize(encoding_);
  // Whole units only: an odd last byte of a UTF-16 file stands after the
  // last line.
  const std::size_t limit = markSize_ + (bytes.size() - markSize_) / unitSize * unitSize;
  std::size_t begin = markSize_;
  for (std::size_t pos = begin; pos < limit; pos += unitSize) {
    const std::uint32_t unit = unitAt(bytes, pos, unitSize);
    if (unit != '\r' && unit != '\n') {
      continue;
    }
    std::size_t next = pos + unitSize;
    if (unit == '\r' && next < limit && unitAt(bytes, next, unitSize) == '\n') {
      next += unitSize;
    }
    lines_.push_back(Line{begin, pos, next});
    begin = next;
    pos = next - unitSize;
  }
  lines_.push_back(Line{begin, limit, limit});
}

bool FileText::lineText(std::size_t index, std::string& text) const {
  const Line& line = lines_[index];
  const std::string_view raw = bytes_.substr(line.begin, line.end - line.begin);
  if (encoding_ != TextEncoding::kUtf16Le) {
    text.assign(raw);
    return true;
  }
  return utf16LeToUtf8(raw, text);
}

void TextEdits::replace(std::size_t line, std::string text) {
  edits_.push_back(Edit{Kind::kReplace, line, std::move(text)});
}

void TextEdits::remove(std::size_t line) { edits_.push_back(Edit{Kind::kRemove, line, {}}); }

void TextEdits::insertBefore(std::size_t line, std::string text) {
  edits_.push_back(Edit{Kind::kBefore, line, std::move(text)});
}

void TextEdits::insertAfter(std::size_t line, std::string text) {
  edits_.push_back(Edit{Kind::kAfter, line, std::move(text)});
}

bool TextEdits::edits(std::size_t line) const {
  for (const Edit& edit : edits_) {
    if (edit.line == line && (edit.kind == Kind::kReplace || edit.kind == Kind::kRemove)) {
      return true;
    }
  }
  return false;
}

// A piece of the new bytes: a run of the old ones, or new text.
struct TextEdits::Piece {
  std::size_t oldBegin = kNone;  // kNone: `text`
  std::size_t oldEnd = 0;
  std::string text;
};

// One line of the new text: its text and its line end.
struct TextEdits::NewLine {
  std::size_t near = 0;  // the old line it stands beside, for its line end
  Piece text;
  Piece end;
  bool hasEnd = false;
};

// The new lines as apply builds them, in order.
struct TextEdits::Draft {
  std::vector<NewLine> lines;
  // Each insertion's edit and the 1-based number of its new line, in the
  // order of the lines.
  std::vector<std::pair<const Edit*, std::size_t>> inserted;
};

bool TextEdits::apply(Result& result) const {
  EditsByLine byLine;
  if (!groupByLine(byLine)) {
    return false;
  }
  Draft draft;
  if (!buildNewLines(byLine, draft, result.newLine)) {
    return false;
  }
  endNewLines(draft.lines);
  numberInsertedLines(draft, result.insertedLine);
  writeBytes(text_.bytes_, piecesOf(std::move(draft.lines)), result);
  return true;
}

// The edits of each line, in the order made; false when one names a line
// the text does not have.
bool TextEdits::groupByLine(EditsByLine& byLine) const {
  byLine.assign(text_.lines_.size(), {});
  for (const Edit& edit : edits_) {
    if (edit.line >= byLine.size()) {
      return false;
    }
    byLine[edit.line].push_back(&edit);
  }
  return true;
}

// The new lines, old line by old line: those inserted before it, the line
// itself unless removed, those inserted after it. `newLine` gets the new
// number of each old line.
bool TextEdits::buildNewLines(const EditsByLine& byLine, Draft& draft,
                              std::vector<std::size_t>& newLine) const {
  newLine.assign(byLine.size(), 0);
  for (std::size_t i = 0; i < byLine.size(); ++i) {
    if (!addInsertions(byLine[i], Kind::kBefore, i, draft) ||
        !addOwnLine(i, byLine[i], draft, newLine) ||
        !addInsertions(byLine[i], Kind::kAfter, i, draft)) {
      return false;
    }
  }
  return true;
}

// The lines inserted on one side (`side`) of old line `line`, in the order
// made. They get their line ends later, from the lines beside them.
bool TextEdits::addInsertions(const std::vector<const Edit*>& edits, Kind side, std::size_t line,
                              Draft& draft) const {
  for (const Edit* edit : edits) {
    if (edit->kind != side) {
      continue;
    }
    NewLine inserted;
    inserted.near = line;
    if (!encode(edit->text, inserted.text.text)) {
      return false;
    }
    draft.inserted.emplace_back(edit, draft.lines.size() + 1);
    draft.lines.push_back(std::move(inserted));
  }
  return true;
}

// Old line `line` in the new text: kept as it stands, replaced, or left out,
// as the last edit that replaces or removes it says. It keeps its own line
// end.
bool TextEdits::addOwnLine(std::size_t line, const std::vector<const Edit*>& edits, Draft& draft,
                           std::vector<std::size_t>& newLine) const {
  const Edit* own = nullptr;
  for (const Edit* edit : edits) {
    own = edit->kind == Kind::kReplace || edit->kind == Kind::kRemove ? edit : own;
  }
  if (own != nullptr && own->kind == Kind::kRemove) {
    return true;
  }
  const FileText::Line& old = text_.lines_[line];
  NewLine kept;
  kept.near = line;
  if (own == nullptr) {
    kept.text = Piece{old.begin, old.end, {}};
  } else if (!encode(own->text, kept.text.text)) {
    return false;
  }
  kept.hasEnd = text_.hasLineEnd(line);
  kept.end = Piece{old.end, old.next, {}};
  newLine[line] = draft.lines.size() + 1;
  draft.lines.push_back(std::move(kept));
  return true;
}

// `text` in the file's encoding; false when a UTF-16 file's text is not
// valid UTF-8.
bool TextEdits::encode(const std::string& text, std::string& out) const {
  if (text_.encoding_ != TextEncoding::kUtf16Le) {
    out = text;
    return true;
  }
  return utf8ToUtf16Le(text, out);
}

// Every line but the last ends; the last does not, as in the old text. A
// line that had no end (an insertion, or the old last line when lines
// follow it now) takes the one of the old lines beside it.
void TextEdits::endNewLines(std::vector<NewLine>& lines) const {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    NewLine& line = lines[i];
    if (i + 1 == lines.size()) {
      line.hasEnd = false;
    } else if (!line.hasEnd) {
      line.hasEnd = true;
      line.end = Piece{kNone, 0, lineEndNear(line.near)};
    }
  }
}

// The line end for a new line beside old line `near`: that of the nearest
// line from `near` back that has one, else CR LF.
std::string TextEdits::lineEndNear(std::size_t near) const {
  const FileText& file = text_;
  for (std::size_t i = near + 1; i-- > 0;) {
    if (file.hasLineEnd(i)) {
      const FileText::Line& line = file.lines_[i];
      return std::string(file.bytes_.substr(line.end, line.next - line.end));
    }
  }
  const bool utf16 = file.encoding_ == TextEncoding::kUtf16Le;
  return std::string(utf16 ? std::string_view("\r\0\n\0", 4) : std::string_view("\r\n"));
}

// The new numbers of the inserted lines. The draft has them in the order of
// the lines; the result wants the order the insertions were made in.
void TextEdits::numberInsertedLines(const Draft& draft,
                                    std::vector<std::size_t>& insertedLine) const {
  insertedLine.clear();
  for (const Edit& edit : edits_) {
    for (const auto& [made, number] : draft.inserted) {
      if (made == &edit) {
        insertedLine.push_back(number);
      }
    }
  }
}

// The new text as pieces in order: the mark unless it is dropped, each line
// and its end, then whatever stood after the old last line.
std::vector<TextEdits::Piece> TextEdits::piecesOf(std::vector<NewLine>&& lines) const {
  const FileText& file = text_;
  std::vector<Piece> pieces;
  if (file.markSize_ > 0 && !(dropMark_ && file.encoding_ == TextEncoding::kUtf8Mark)) {
    pieces.push_back(Piece{0, file.markSize_, {}});
  }
  for (NewLine& line : lines) {
    pieces.push_back(std::move(line.text));
    if (line.hasEnd) {
      pieces.push_back(std::move(line.end));
    }
  }
  pieces.push_back(Piece{file.lines_.back().next, file.bytes_.size(), {}});
  return pieces;
}

// The bytes of `pieces`, and where they differ from `oldBytes`: a change
// opens at new text or where the old bytes taken jump, and closes at the
// next run of old bytes taken.
void TextEdits::writeBytes(std::string_view oldBytes, const std::vector<Piece>& pieces,
                           Result& result) {
  result.bytes.clear();
  result.changes.clear();
  std::size_t oldAt = 0;  // the old bytes before this are in the new ones or replaced
  ByteChange open;
  bool changing = false;
  const auto closeChange = [&](std::size_t oldEnd) {
    if (!changing) {
      open = ByteChange{oldAt, 0, result.bytes.size(), 0};
    }
    open.oldEnd = oldEnd;
    open.newEnd = result.bytes.size();
    if (open.oldEnd > open.oldBegin || open.newEnd > open.newBegin) {
      result.changes.push_back(open);
    }
    changing = false;
  };
  for (const Piece& piece : pieces) {
    if (piece.oldBegin == kNone) {
      if (!changing) {
        open = ByteChange{oldAt, 0, result.bytes.size(), 0};
        changing = true;
      }
      result.bytes.append(piece.text);
      continue;
    }
    if (changing || piece.oldBegin != oldAt) {
      closeChange(piece.oldBegin);
    }
    result.bytes.append(oldBytes.substr(piece.oldBegin, piece.oldEnd - piece.oldBegin));
    oldAt = piece.oldEnd;
  }
  if (changing || oldAt != oldBytes.size()) {
    closeChange(oldBytes.size());
  }
}
