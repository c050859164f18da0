// A line of standard error put together without allocating: in a fixed
// buffer, written when the buffer is full and when the line ends. The lines
// that say what a run lost must not fail for the memory that ran out.
#pragma once

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdio>
#include <string_view>

#include "platform/console_text.h"

class FixedLine {
 public:
  explicit FixedLine(std::FILE* out) : out_(out) {}
  FixedLine(const FixedLine&) = delete;
  FixedLine& operator=(const FixedLine&) = delete;

  void add(std::string_view text) {
    for (const char c : text) {
      put(c);
    }
  }
  // `text` with its control bytes shown as "?", as the console shows names.
  void addShowable(std::string_view text) {
    for (const char c : text) {
      put(showable(c));
    }
  }
  void addNumber(std::size_t number) {
    std::array<char, 24> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), number);
    add(std::string_view(digits.data(), static_cast<std::size_t>(result.ptr - digits.data())));
  }
  void end() {
    put('\n');
    flush();
  }

 private:
  void put(char c) {
    if (used_ == buffer_.size()) {
      flush();
    }
    buffer_[used_++] = c;
  }
  void flush() {
    // Standard error that cannot be written is no reason to stop: the exit
    // status still tells.
    (void)std::fwrite(buffer_.data(), 1, used_, out_);
    used_ = 0;
  }

  std::FILE* out_;
  std::array<char, 256> buffer_{};
  std::size_t used_ = 0;
};
