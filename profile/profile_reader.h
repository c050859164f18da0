// Reader of profile (initialisation) files, giving for any file the value that
// the Windows profile reader gives. The dialect, as players' editors have
// written it over the years:
//
//  1. A file that is missing, unreadable, empty or not a regular file has no
//     sections: every request returns its default.
//  2. Bytes are single-byte text and are returned unchanged. A UTF-8 mark
//     (EF BB BF) at the start is skipped, on purpose: the Windows reader keeps
//     it as part of line 1, which hides a header written there. A file
//     starting with the UTF-16LE mark (FF FE) is read in its UTF-16 text, as
//     the platform reads it (utf16_values.h): the rules below find lines,
//     blanks, names, "=", comments and quotes there, names are compared there
//     with the request as the platform converts it, and only the value
//     returned (or the default) is converted to the ANSI code page, after its
//     cut, which falls in UTF-16 units. An odd last byte is dropped.
//  3. A line ends at any run of CR and LF bytes.
//  4. Blanks are space, tab, vertical tab, form feed and Ctrl-Z. Lines, names
//     and values are trimmed of blanks at both ends; inner blanks are kept.
//  5. A NUL byte ends the section name, key name or value in which it stands,
//     after that name or value was trimmed and before its quotes are looked
//     at: "Name=ab <NUL>cd" gives "ab ", "Type <NUL>x=7" is the key "Type ",
//     "Name=\"ab<NUL>\"" gives "\"ab". A key line is still split at its first
//     "=": "Ty<NUL>pe=9" is the key "Ty" with the value "9".
//  6. A line whose first non-blank byte is ";" is a comment. There are no
//     comments after a value.
//  7. A line whose first non-blank byte is "[" starts a section, named by the
//     trimmed text up to the first "]" (or the line's end). Text after the
//     "]" is ignored.
//  8. Any other line is a key line: the trimmed text before the first "=" is
//     the key, the trimmed text after it the value. A line without "=" is a
//     key without a value: a request for it returns the default, and it hides
//     later keys of its name. Key lines above the first section belong to no
//     section a request can name.
//  9. Section and key names match without regard to ASCII case; requested
//     names are trimmed of blanks first.
// 10. Only the first section of a name is searched, and in it the first key of
//     a name wins; later sections of the same name are ignored entirely.
// 11. A present key returns its value, even an empty one.
// 12. A value (or default) at least two bytes long that starts and ends with
//     the same quote, '"' or '\'', loses that outer pair.
// 13. Values and defaults are cut to their first 255 bytes (in a UTF-16
//     file, 255 UTF-16 units).
//
// profile_line.h holds the rules of a single line (3 to 8 and 12); this file
// finds sections and keys, in one of two ways:
//
//  - A caller that asks every file the same questions declares them once, as
//    a ProfileQuery, and has each document answered in one pass over its
//    text (the bait loader asks its 38 keys so).
//  - A one-off request is a plain scan: the first header of the name, then
//    the first key of the name under it (findProfileValue).
//
// A document holds its text and its encoding and nothing else; answers are
// offsets into that text, so a document may be copied and moved freely, and
// an answer found for it holds for any copy of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text/encoding.h"  // TextEncoding: how the bytes of a file were taken (rule 2)

// The longest value a request returns, in bytes.
constexpr std::size_t kMaxProfileValue = 255;

// A buffer above this size is given back when its file is done with, so one
// huge bait file does not hold its memory for the rest of the run; an
// ordinary one is kept, so a run of small files allocates once.
constexpr std::size_t kProfileBufferKept = std::size_t{1} << 20;

// Where a request for a key in a section is answered from.
enum class ProfileSource {
  kNoSection,  // no section of that name: the default
  kNoKey,      // the section has no key of that name: the default
  kBareKey,    // the first key of that name has no "=": the default
  kValue,      // the first key of that name gives its value
};

// The answer to one request, as offsets into the text of the document it was
// found in (ProfileDocument::text).
struct ProfileLookup {
  ProfileSource source = ProfileSource::kNoSection;
  std::size_t header = 0;   // the header line searched; not with kNoSection
  std::size_t keyLine = 0;  // the key line that answers, with kBareKey and kValue
  // With kValue, the value (rules 8 to 12), before the cut to
  // kMaxProfileValue: see ProfileDocument::valueOf.
  std::size_t valueBegin = 0;
  std::size_t valueLength = 0;
};

// One profile file, parsed: its text after rule 2, and how it was taken.
class ProfileDocument {
 public:
  // Replaces the content with `bytes`, a whole file as read from disk: the
  // one place where a file's bytes become the text requests are answered
  // from (rule 2). `bytes` is left empty, its buffer reused. When memory runs
  // out for the text, throws FileTooLargeForMemory (platform/whole_files.h) and
  // leaves the document with no sections.
  void parse(std::string& bytes);

  // Forgets the content: the document then has no sections. Keeps its buffer
  // unless it grew large, so a run of small files allocates once.
  void clear();

  // The text requests are answered from (after rule 2), and how it was taken
  // from the file's bytes. For a UTF-16 file that text, and every name and
  // value found in it, is UTF-8 (utf16_values.h); requests are in the ANSI code
  // page all the same.
  std::string_view text() const { return text_; }
  TextEncoding encoding() const { return encoding_; }

  // The value that `answer`, found for this document or a copy of it, gives:
  // empty unless its source is kValue. For a UTF-16 file it is UTF-8, not yet
  // cut nor converted (copyProfileValue does both).
  std::string_view valueOf(const ProfileLookup& answer) const;

 private:
  std::string text_;
  TextEncoding encoding_ = TextEncoding::kSingleByte;
};

// A request: a key in a section.
struct ProfileRequest {
  std::string_view section;
  std::string_view key;
};

// Requests declared once and answered for any number of documents, each in
// one pass over its text. The names are trimmed (rule 9), hashed and grouped
// by section when the query is built, and copied: the query does not refer
// to the requests it was built from. A request may repeat another, in any
// spelling; each gets the answer. Names beyond ASCII are also kept as a
// UTF-16 file's text spells them (utf16_values.h), built once with the query,
// for the documents of such files; ASCII names, the loader's among them,
// are one and the same in both.
class ProfileQuery {
 public:
  // Throws std::bad_alloc when memory runs out.
  explicit ProfileQuery(std::span<const ProfileRequest> requests);

  // The number of requests.
  std::size_t size() const { return inCodePage_.requestKeys.size(); }

  // Answers every request for `document`: answers[i] for the i-th request.
  // `answers` holds size() entries (fewer: the requests past its end go
  // unanswered). Reads the text once, at most up to where nothing later can
  // change an answer; allocates nothing.
  void answer(const ProfileDocument& document, std::span<ProfileLookup> answers) const;

 private:
  // A name asked for, trimmed, as offsets into Names::text (so that a copied
  // or moved query stays whole), and its hash.
  struct Name {
    std::size_t begin = 0;
    std::size_t length = 0;
    std::uint32_t hash = 0;
  };
  // A section name asked for, in any spelling: its keys are keys[firstKey,
  // firstKey + keyCount).
  struct Section {
    Name name;
    std::size_t firstKey = 0;
    std::size_t keyCount = 0;
  };
  // A key name asked for in one section, in any spelling. Its answer is
  // found in answers[request], the first request that asks for it.
  struct Key {
    Name name;
    std::size_t section = 0;
    std::size_t request = 0;
  };
  // The requests' names in one spelling, grouped.
  struct Names {
    Names() = default;
    explicit Names(std::span<const ProfileRequest> requests);
    Name addName(std::string_view name);
    bool named(const Name& name, std::string_view asked, std::uint32_t hash) const;
    std::size_t sectionOf(std::string_view name, std::uint32_t hash) const;
    std::size_t keyOf(std::size_t section, std::string_view name, std::uint32_t hash) const;

    std::string text;  // every distinct name, trimmed
    std::vector<Section> sections;
    std::vector<Key> keys;                 // grouped by section
    std::vector<std::size_t> requestKeys;  // for each request, its index in keys
    // keys by section and key name: open addressing, 0 free, else index + 1.
    std::vector<std::uint32_t> slots;
  };

  // The names that answer for `document`.
  const Names& namesFor(const ProfileDocument& document) const;

  // The header `line` of `text`, met by answer(): the index of the section
  // asked for that it starts, its keys marked found there without a value
  // yet; kNone when the section was not asked for, or was met before.
  static std::size_t enterSection(const Names& names, std::string_view text, std::string_view line,
                                  bool textHoldsNul, std::span<ProfileLookup> answers);

  // The names as asked, in the ANSI code page.
  Names inCodePage_;
  // The names as a UTF-16 file's text spells them; none when they are all
  // ASCII, and so inCodePage_ serves for every document.
  std::optional<Names> inUtf16Text_;
};

// The answer to one request by a plain scan of `document`: the first header
// of the name, then the first key of the name under it. Keeps nothing (names
// beyond ASCII asked of a UTF-16 file are converted for the scan alone).
ProfileLookup findProfileValue(const ProfileDocument& document, std::string_view section,
                               std::string_view key);

// Copies the value that `answer` gives in `document`, or `defaultText` unquoted
// when it gives none, cut to at most kMaxProfileValue bytes and to `outSize` -
// 1 bytes, into `out` with a terminating NUL. Returns the number of bytes
// copied. `outSize` must be at least 1. From a UTF-16 file the value (or
// default) is cut to as many UTF-16 units, then converted to the ANSI code
// page (rule 2); it allocates only for a default beyond ASCII.
std::size_t copyProfileValue(const ProfileDocument& document, const ProfileLookup& answer,
                             std::string_view defaultText, char* out, std::size_t outSize);

// copyProfileValue of the plain scan's answer for `section` and `key`.
std::size_t getProfileString(const ProfileDocument& document, std::string_view section,
                             std::string_view key, std::string_view defaultText, char* out,
                             std::size_t outSize);
