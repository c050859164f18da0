#include "baitcheck/options.h"

#include <CLI/CLI.hpp>

#include "baitcheck/version.h"

CommandLine parseCommandLine(int argc, const char* const* argv) {
  CLI::App app{
      "baitcheck: what the game will make of bait files. One line per place where what\n"
      "was written is not what the game reads; each code is explained in docs/checks.md.",
      "baitcheck"};
  app.footer(
      "PATH: a bait file, or a folder of them (its *.tkl files). No PATH: tackle/baits.\n"
      "--fix and --diff mend only what has one reading (docs/checks.md says which);\n"
      "keep a backup of your bait files all the same.\n"
      "Exit status: 0 when nothing was found (with --fix: nothing is left), 1 when\n"
      "anything was, 2 for a usage error or a file that could not be mended.");
  app.set_version_flag("--version", std::string("baitcheck ") + BAITCHECK_VERSION);
  std::string format = "text";
  CLI::Option* formatOption = app.add_option("--format", format, "text (the default), csv or json")
                                  ->check(CLI::IsMember({"text", "csv", "json"}))
                                  ->option_text("FORMAT");
  CommandLine result;
  CLI::Option* fix = app.add_flag("--fix", result.options.fix,
                                  "mend what has one reading, then report what is left");
  app.add_flag("--diff", result.options.diff,
               "print what --fix would change as a unified diff (patch -p1 takes it); change "
               "nothing")
      ->excludes(fix)
      ->excludes(formatOption);
  app.add_option("PATH", result.options.paths, "bait files and folders to check")->type_name("");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    result.action = CommandLine::Action::kShow;
    result.text = app.help();
    return result;
  } catch (const CLI::CallForVersion& version) {
    result.action = CommandLine::Action::kShow;
    result.text = std::string(version.what()) + "\n";
    return result;
  } catch (const CLI::ParseError& error) {
    result.action = CommandLine::Action::kUsageError;
    result.text = error.what();
    // One line, whatever the library wrote.
    for (char& c : result.text) {
      c = (c == '\n' || c == '\r') ? ' ' : c;
    }
    return result;
  }
  result.options.format = format == "csv"    ? OutputFormat::kCsv
                          : format == "json" ? OutputFormat::kJson
                                             : OutputFormat::kText;
  return result;
}
