#include "platform/console_window.h"

bool waitsBeforeClosing(const ConsoleFacts& facts) {
  return facts.processesOnConsole == 1 && facts.inputIsConsole && facts.outputIsConsole &&
         facts.errorsIsConsole;
}

void holdWindowOpen(const ConsoleFacts& facts, std::FILE* input, std::FILE* prompt) {
  if (!waitsBeforeClosing(facts)) {
    return;
  }
  (void)std::fputs(kClosePrompt, prompt);
  (void)std::fflush(prompt);
  // A console in line mode hands over the line when Enter is pressed; one
  // set to hand over each key gives Enter as a carriage return.
  for (int c = std::fgetc(input); c != EOF && c != '\n' && c != '\r'; c = std::fgetc(input)) {
  }
}
