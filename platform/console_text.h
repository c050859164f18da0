// Text from bait folders on its way to a player's terminal.
#pragma once

#include <string>
#include <string_view>

// `c` as a terminal may be given it: a control byte (below 0x20, and 0x7F)
// becomes "?", since names come from other players' bait packs, and a
// terminal would act on an escape sequence or a line break in one instead of
// showing it. Other bytes pass unchanged.
inline char showable(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F ? '?' : c;
}

// Appends `name` to `out`, each byte as showable gives it.
inline void appendShowable(std::string_view name, std::string& out) {
  for (const char c : name) {
    out.push_back(showable(c));
  }
}
