// A text file as its lines, each with its own line end, in the encoding it
// was written in; and edits of those lines made back into the file's bytes
// with nothing else changed. For tools that mend files people wrote by hand:
// a line not edited keeps every byte, an edited one keeps the file's
// encoding, and the file keeps its mark, its line ends (CR LF, LF or CR, per
// line) and whatever stands after its last line end.
//
// Lines end as the profile reader ends them (profile_line.h): at LF, at CR
// LF and at a lone CR, so that line n here is line n of its findings. A file
// starting with the UTF-16LE mark (FF FE) has its lines in UTF-16 units and
// its text in UTF-8 here; one starting with the UTF-8 mark (EF BB BF) has the
// mark apart from its first line; any other file is single-byte text, its
// bytes as they stand.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "text/byte_changes.h"
#include "text/encoding.h"

class FileText {
 public:
  // Splits `bytes`, which must outlive the FileText (so a temporary string
  // is refused).
  explicit FileText(std::string_view bytes);
  explicit FileText(std::string&&) = delete;

  TextEncoding encoding() const { return encoding_; }
  std::string_view bytes() const { return bytes_; }

  // At least 1: an empty file has one empty line, and a file ending in a
  // line end has an empty last line after it.
  std::size_t lineCount() const { return lines_.size(); }

  // The text of line `index` (0-based) without its line end, in `text`:
  // the bytes as they stand, or for a UTF-16 file their UTF-8 form
  // (text/utf16.h). False when a UTF-16 line holds a lone surrogate, which
  // has no UTF-8 form: the line cannot be written back from its text.
  bool lineText(std::size_t index, std::string& text) const;

  // Whether line `index` has a line end (all but the last line do).
  bool hasLineEnd(std::size_t index) const { return lines_[index].end < lines_[index].next; }

 private:
  friend class TextEdits;
  struct Line {
    std::size_t begin = 0;  // of its text, in bytes_
    std::size_t end = 0;    // of its text: where its line end begins
    std::size_t next = 0;   // after its line end
  };
  std::string_view bytes_;
  TextEncoding encoding_ = TextEncoding::kSingleByte;
  std::size_t markSize_ = 0;
  std::vector<Line> lines_;
};

// Edits of the lines of one FileText, which must outlive them. Lines are
// named by their index in the FileText; each line is edited at most once
// (replaced or removed), and any number of lines may be inserted before or
// after it. Texts are given as FileText::lineText gives them.
class TextEdits {
 public:
  explicit TextEdits(const FileText& text) : text_(text) {}
  explicit TextEdits(FileText&&) = delete;

  void replace(std::size_t line, std::string text);
  void remove(std::size_t line);
  // A new line before or after `line`. It ends as the line beside it ends
  // (or the nearest line before that has an end, else in CR LF), and the
  // file keeps its last line without a line end when it had one so.
  void insertBefore(std::size_t line, std::string text);
  void insertAfter(std::size_t line, std::string text);
  // Drops a UTF-8 mark.
  void dropMark() { dropMark_ = true; }

  // Whether `line` is replaced or removed.
  bool edits(std::size_t line) const;

  struct Result {
    std::string bytes;
    std::vector<ByteChange> changes;
    // For each line of the FileText, its 1-based number in the new text; 0
    // for a line removed.
    std::vector<std::size_t> newLine;
    // For each insertion, in the order made, the 1-based number of its line
    // in the new text.
    std::vector<std::size_t> insertedLine;
  };
  // The new bytes. False when a text has no form in the file's encoding
  // (UTF-8 that is not valid, for a UTF-16 file), or an edit names a line
  // the text does not have.
  bool apply(Result& result) const;

 private:
  enum class Kind { kReplace, kRemove, kBefore, kAfter };
  struct Edit {
    Kind kind;
    std::size_t line;
    std::string text;
  };
  using EditsByLine = std::vector<std::vector<const Edit*>>;

  // apply's steps (line_editor.cc).
  struct Piece;
  struct NewLine;
  struct Draft;
  bool groupByLine(EditsByLine& byLine) const;
  bool buildNewLines(const EditsByLine& byLine, Draft& draft,
                     std::vector<std::size_t>& newLine) const;
  bool addInsertions(const std::vector<const Edit*>& edits, Kind side, std::size_t line,
                     Draft& draft) const;
  bool addOwnLine(std::size_t line, const std::vector<const Edit*>& edits, Draft& draft,
                  std::vector<std::size_t>& newLine) const;
  bool encode(const std::string& text, std::string& out) const;
  void endNewLines(std::vector<NewLine>& lines) const;
  std::string lineEndNear(std::size_t near) const;
  void numberInsertedLines(const Draft& draft, std::vector<std::size_t>& insertedLine) const;
  std::vector<Piece> piecesOf(std::vector<NewLine>&& lines) const;
  static void writeBytes(std::string_view oldBytes, const std::vector<Piece>& pieces,
                         Result& result);

  const FileText& text_;
  std::vector<Edit> edits_;
  bool dropMark_ = false;
};
