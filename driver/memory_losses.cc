/*
 * Writes the out-of-memory lines for bait files through FixedLine, so nothing is allocated:
 * sayLost builds one line from the tool prefix, the bait folder and the shown name, and
 * sayRecordLosses walks kLossWords to turn each set bit into such a line.
 */
#include "driver/memory_losses.h"

#include "catalogue/bait_record.h"
#include "driver/fixed_line.h"
#include "driver/run.h"

namespace {

void sayLost(std::FILE* errors, std::string_view name, std::string_view what) {
  FixedLine line(errors);
  line.add("banalyse: ");
  line.add(kBaitDirectory);
  line.addShowable(name);
  line.add(": out of memory; ");
  line.add(what);
  line.end();
}

// What each LostToMemory bit says, in the order the lines come.
constexpr struct {
  std::uint8_t bit;
  std::string_view words;
} kLossWords[] = {
    {kLostValues, "loaded with default values"},
    {kLostName, "its name is left empty"},
    {kLostDesc, "its description is left empty"},
    {kLostGraphic, "its picture is left empty"},
    {kLostBigGraphic, "its large picture is left empty"},
    {kLostPath, "its path is left empty"},
};

}  // namespace

void sayBaitLeftOut(std::FILE* errors, std::string_view name) {
  sayLost(errors, name, "the bait is left out");
}

std::size_t sayRecordLosses(std::FILE* errors, std::string_view name, std::uint8_t lost) {
  std::size_t lines = 0;
  // Lines follow the table, not the bit order: kLostPath, bit 4, comes last, and lost 3 gives the
  // values line, then the name line, and returns 2.
  for (const auto& loss : kLossWords) {
    if ((lost & loss.bit) != 0) {
      sayLost(errors, name, loss.words);
      ++lines;
    }
  }
  return lines;
}
