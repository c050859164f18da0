// baitcheck: tells modders what the game will make of their bait files.
// See baitcheck --help, the README and docs/checks.md.
#include "baitcheck/run.h"

int main(int argc, char** argv) { return runBaitcheckProgram(argc, argv); }
