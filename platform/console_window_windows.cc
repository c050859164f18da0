// Windows form of gatherConsoleFacts (platform/console_window.h).
#include "platform/console_window.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX  // the C++ headers may have set it already
#endif
#include <windows.h>

namespace {

// True when the standard handle `which` is a console itself: the null
// device is a character device too, but has no console mode.
bool isConsole(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         GetFileType(handle) == FILE_TYPE_CHAR && GetConsoleMode(handle, &mode) != 0;
}

}  // namespace

ConsoleFacts gatherConsoleFacts() {
  ConsoleFacts facts;
  // Two places are enough: with more processes than places the call gives
  // how many there are, and only "this one alone" matters.
  DWORD processes[2] = {};
  facts.processesOnConsole = GetConsoleProcessList(processes, 2);
  facts.inputIsConsole = isConsole(STD_INPUT_HANDLE);
  facts.outputIsConsole = isConsole(STD_OUTPUT_HANDLE);
  facts.errorsIsConsole = isConsole(STD_ERROR_HANDLE);
  return facts;
}
