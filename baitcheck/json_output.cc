#include "baitcheck/json_output.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "baitcheck/shown_text.h"
#include "catalogue/bait_keys.h"

namespace {

using Json = nlohmann::ordered_json;

Json valueOf(const BaitFieldValue& value) {
  switch (value.kind) {
    case BaitKeyKind::kText:
    case BaitKeyKind::kRef:
      return gameText(value.text);
    case BaitKeyKind::kFlag:
      return value.integer != 0;
    case BaitKeyKind::kReal:
    case BaitKeyKind::kIntegerAsReal: {
      if (std::isinf(value.real)) {
        return value.real > 0 ? "inf" : "-inf";
      }
      // The double whose shortest text is the float's shortest text, so the
      // number reads as written: 0.1, not 0.10000000149011612.
      const std::string text = cellText(value);
      double real = 0;
      std::from_chars(text.data(), text.data() + text.size(), real);
      return real;
    }
    default:
      return value.integer;
  }
}

// Appends `scalar` as JSON text. nlohmann writes every scalar (the escapes,
// the numbers); the brackets and commas are written here, since nlohmann
// allocates to destroy a filled array or object, and memory running out
// there would end the program instead of the run.
void append(std::string& out, const Json& scalar) {
  out += scalar.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void appendMember(std::string& out, const char* name, const Json& scalar) {
  append(out, name);
  out += ':';
  append(out, scalar);
}

const char* editKind(TextEdit::Kind kind) {
  switch (kind) {
    case TextEdit::Kind::kReplace:
      return "replace";
    case TextEdit::Kind::kInsertBefore:
      return "insert-before";
    case TextEdit::Kind::kInsertAfter:
      return "insert-after";
    case TextEdit::Kind::kRemoveLine:
      return "remove-line";
    case TextEdit::Kind::kRemoveMark:
      break;
  }
  return "remove-mark";
}

// "span" and "mend" of a finding (docs/checks.md, "For editors and CI").
// A text is given as the line shows it: a UTF-16 file's characters, any
// other file's bytes read in the code page, as the game shows them.
void appendSpanAndMend(std::string& out, const Finding& finding, bool linesInUtf8) {
  append(out, "span");
  out += ':';
  if (finding.line == 0) {
    out += "null";
  } else {
    out += '{';
    appendMember(out, "begin", finding.span.begin);
    out += ',';
    appendMember(out, "end", finding.span.end);
    out += '}';
  }
  out += ',';
  append(out, "mend");
  out += ':';
  if (finding.mend.reading == Mend::Reading::kNone) {
    out += "null";
    return;
  }
  out += '{';
  appendMember(out, "fix", appliedByFix(finding));
  out += ',';
  append(out, "edits");
  out += ":[";
  for (const TextEdit& edit : finding.mend.edits) {
    if (&edit != finding.mend.edits.data()) {
      out += ',';
    }
    out += '{';
    appendMember(out, "kind", editKind(edit.kind));
    out += ',';
    appendMember(out, "line", edit.line);
    if (edit.kind == TextEdit::Kind::kReplace) {
      out += ',';
      appendMember(out, "begin", edit.span.begin);
      out += ',';
      appendMember(out, "end", edit.span.end);
    }
    if (edit.kind != TextEdit::Kind::kRemoveLine && edit.kind != TextEdit::Kind::kRemoveMark) {
      out += ',';
      appendMember(out, "text", linesInUtf8 ? edit.text : gameText(edit.text));
    }
    out += '}';
  }
  out += "]}";
}

}  // namespace

std::string jsonObject(const FileReport& report) {
  std::string out = "{";
  appendMember(out, "path", pathText(report.shownPath));
  out += ",";
  append(out, "values");
  out += ':';
  // A file the game never reads has no values.
  if (!report.readByGame) {
    out += "null";
  } else {
    out += '{';
    for (const BaitKey& row : kBaitKeys) {
      if (&row != kBaitKeys.data()) {
        out += ',';
      }
      appendMember(out, row.key, valueOf(row.field(report.record)));
    }
    out += '}';
  }
  out += ",";
  append(out, "findings");
  out += ":[";
  for (const Finding& finding : report.findings) {
    if (&finding != report.findings.data()) {
      out += ',';
    }
    out += '{';
    appendMember(out, "code", std::string(codeName(finding.code)));
    out += ',';
    appendMember(out, "line", finding.line != 0 ? Json(finding.line) : Json(nullptr));
    out += ',';
    appendMember(out, "message", finding.message);
    out += ',';
    appendSpanAndMend(out, finding, report.linesInUtf8);
    out += '}';
  }
  out += "]}";
  return out;
}
