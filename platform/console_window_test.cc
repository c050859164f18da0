/*
 * Tests the decision to keep the console window open and the prompt-and-wait that follows it.
 * Facts are built by hand, so every case runs on any system. holdWindowOpen is driven with
 * temporary files as its input and prompt streams, and both what it wrote and what input it left
 * unread are compared with the expected text.
 */
#include "platform/console_window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// Each case moves one fact away from the only combination that waits: one process with all three
// streams on the console.
TEST(ConsoleWindow, WaitsOnlyOnAConsoleOfItsOwnThatAllThreeStreamsAre) {
  const struct {
    const char* name;
    ConsoleFacts facts;
    bool waits;
  } cases[] = {
      {"double-clicked in Explorer", {1, true, true, true}, true},
      {"started from a command prompt", {2, true, true, true}, false},
      {"started by a script in a command prompt", {3, true, true, true}, false},
      {"no console at all (a POSIX system, a detached start)", {0, false, false, false}, false},
      {"input redirected", {1, false, true, true}, false},
      {"output redirected", {1, true, false, true}, false},
      {"errors redirected", {1, true, true, false}, false},
      {"output and errors into files, input a terminal", {1, true, false, false}, false},
      {"everything redirected", {1, false, false, false}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(waitsBeforeClosing(c.facts), c.waits);
  }
}

#ifndef _WIN32
// Whatever terminal runs the tests, and however its streams are redirected.
TEST(ConsoleWindow, APosixSystemNeverWaits) {
  // gatherConsoleFacts on POSIX gives zero processes, so this holds however the test runner's
  // streams are set.
  EXPECT_FALSE(waitsBeforeClosing(gatherConsoleFacts()));
}
#endif

struct StreamCloser {
  void operator()(std::FILE* stream) const { std::fclose(stream); }
};
using Stream = std::unique_ptr<std::FILE, StreamCloser>;

// Rewound so that holdWindowOpen reads the text from its start.
Stream streamHolding(const std::string& text) {
  Stream stream(std::tmpfile());
  std::fputs(text.c_str(), stream.get());
  std::rewind(stream.get());
  return stream;
}

// Rewinds first, since after writing, the stream's position is at its end.
std::string contentOf(std::FILE* stream) {
  std::rewind(stream);
  std::string text;
  for (int c = std::fgetc(stream); c != EOF; c = std::fgetc(stream)) {
    text.push_back(static_cast<char>(c));
  }
  return text;
}

// What holdWindowOpen wrote as the prompt, and what it left of the input.
struct Held {
  std::string prompt;
  std::string inputLeft;
};

// The input is read on from where holdWindowOpen stopped, so inputLeft shows how far the wait
// consumed; typed "ok\nnext line\n" leaves "next line\n".
Held hold(const ConsoleFacts& facts, const std::string& typed) {
  const Stream input = streamHolding(typed);
  const Stream prompt(std::tmpfile());
  holdWindowOpen(facts, input.get(), prompt.get());
  Held held;
  for (int c = std::fgetc(input.get()); c != EOF; c = std::fgetc(input.get())) {
    held.inputLeft.push_back(static_cast<char>(c));
  }
  held.prompt = contentOf(prompt.get());
  return held;
}

TEST(ConsoleWindow, AsksForEnterAndReadsUpToItOnlyWhenItWaits) {
  const ConsoleFacts own{1, true, true, true};
  const ConsoleFacts shared{2, true, true, true};
  const struct {
    const char* name;
    ConsoleFacts facts;
    const char* typed;
    const char* prompt;
    const char* inputLeft;
  } cases[] = {
      {"Enter", own, "\n", kClosePrompt, ""},
      {"a line, then Enter", own, "ok\nnext line\n", kClosePrompt, "next line\n"},
      {"Enter as a carriage return", own, "\rnext", kClosePrompt, "next"},
      {"the input ends instead", own, "", kClosePrompt, ""},
      {"a shared console", shared, "typed\n", "", "typed\n"},
      {"no console", ConsoleFacts{}, "typed\n", "", "typed\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Held held = hold(c.facts, c.typed);
    EXPECT_EQ(held.prompt, c.prompt);
    EXPECT_EQ(held.inputLeft, c.inputLeft);
  }
  // Fixes the prompt's wording, since the cases compare against kClosePrompt itself.
  EXPECT_EQ(std::string(kClosePrompt), "Press Enter to close this window.\n");
}

}  // namespace
