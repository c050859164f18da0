// The console window a run may have had made for it alone. A program
// double-clicked in Explorer (or started from a shortcut) gets a console
// window of its own, which closes the moment the program ends, before the
// player could read a line of it; started from a command prompt, a script
// or with its streams redirected, it shares a console or has none, and must
// end at once.
#pragma once

#include <cstdint>
#include <cstdio>

// What the system says about this process's console, as plain facts.
struct ConsoleFacts {
  // How many processes are attached to the console: 0 for no console, 1
  // when it was made for this process alone, more when a command prompt or
  // another program shares it.
  std::uint32_t processesOnConsole = 0;
  // Whether each standard stream is that console itself (a character device
  // whose console mode can be read), not a file, pipe or the null device.
  bool inputIsConsole = false;
  bool outputIsConsole = false;
  bool errorsIsConsole = false;
};

// The facts of this process's console. Windows: GetConsoleProcessList, and
// GetFileType and GetConsoleMode on each standard handle. POSIX systems:
// none (no console of theirs closes with the program), so never a wait.
// Allocates nothing and never fails.
ConsoleFacts gatherConsoleFacts();

// True when the run should wait before it ends: the console is this run's
// alone and all three standard streams are that console, as for a program
// double-clicked in Explorer. False whenever anything else shares the
// console or any stream is redirected.
bool waitsBeforeClosing(const ConsoleFacts& facts);

// The line that asks the player to close the window.
constexpr const char* kClosePrompt = "Press Enter to close this window.\n";

// When `facts` say the run waits, writes kClosePrompt to `prompt` and reads
// `input` up to the end of a line (Enter) or its end; otherwise touches
// neither. Allocates nothing.
void holdWindowOpen(const ConsoleFacts& facts, std::FILE* input, std::FILE* prompt);
