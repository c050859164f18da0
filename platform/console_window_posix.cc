// POSIX form of gatherConsoleFacts (platform/console_window.h): a terminal
// belongs to the shell or window that started the program and outlives it,
// so there is no console of the program's own to keep open.
#include "platform/console_window.h"

ConsoleFacts gatherConsoleFacts() { return ConsoleFacts{}; }
