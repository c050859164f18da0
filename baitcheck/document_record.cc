#include "baitcheck/document_record.h"

#include <cstring>
#include <string_view>

#include "catalogue/bait_keys.h"
#include "platform/numbers.h"

namespace {

// One value of the document, as readProfileValue gives it from a file.
class DocumentValues {
 public:
  explicit DocumentValues(const ProfileDocument& document) : document_(document) {}
  const char* value(std::string_view section, std::string_view key, std::string_view fallback) {
    getProfileString(document_, section, key, fallback, buffer_, sizeof buffer_);
    return buffer_;
  }
  OwnedText text(std::string_view section, std::string_view key, std::string_view fallback) {
    return copyString(value(section, key, fallback));
  }
  std::int32_t integer(std::string_view section, std::string_view key, std::string_view fallback) {
    return parseInteger(value(section, key, fallback));
  }
  std::int16_t integer16(std::string_view section, std::string_view key,
                         std::string_view fallback) {
    return static_cast<std::int16_t>(integer(section, key, fallback));
  }
  float real(std::string_view section, std::string_view key, std::string_view fallback) {
    return parseReal(value(section, key, fallback));
  }
  std::uint16_t flag(std::string_view key, std::string_view fallback, std::uint16_t bit) {
    return std::strcmp(value("bait", key, fallback), "1") == 0 ? bit : 0;
  }

 private:
  const ProfileDocument& document_;
  char buffer_[kMaxProfileValue + 1] = {};
};

}  // namespace

void readBaitDocument(BaitRecord& r, const ProfileDocument& document, const char* path) {
  DocumentValues read(document);
  r.path = copyString(path);
  r.name = read.text("Header", "Name", "Unknown bait");
  const std::string_view ref = std::string_view(read.value("Header", "Ref", "DEFBAIT"));
  r.ref.fill('\0');
  const std::string_view code = ref.substr(0, kRefSize - 1);
  std::memcpy(r.ref.data(), code.data(), code.size());
  std::memcpy(r.refCode.data(), r.ref.data(), r.refCode.size());
  r.bigGraphic = read.text("bait", "bigGraphic", "graphics/bait.pcx");
  r.graphic = read.text("bait", "Graphic", "graphics/bait.pcx");
  r.desc = read.text("Header", "Desc", "[None]");
  r.type = static_cast<std::int8_t>(read.integer("bait", "Type", "1"));
  r.usage = 0;
  r.usage |= read.flag("Hairrig", "0", kHairrig);
  r.usage |= read.flag("Hookbait", "1", kHookbait);
  r.usage |= read.flag("Multi", "1", kMulti);
  r.usage |= read.flag("Feeder", "1", kFeeder);
  r.usage |= read.flag("Loosefeed", "1", kLoosefeed);
  r.addSize = read.integer("bait", "Addsize", "256");
  r.adjustSize = read.integer16("bait", "Adjustsize", "1");
  if (r.adjustSize < 1) {
    r.adjustSize = 1;
  }
  r.minSize = read.integer("bait", "Minsize", "1");
  r.weight = read.real("bait", "Weight", "0");
  r.adjWeight = read.real("bait", "AdjWeight", "1");
  r.disperHour = static_cast<float>(read.integer("bait", "Disperhour", "100"));
  r.smallFact = read.real("bait", "Smallfact", "5.0");
  if (r.smallFact > 5.0F) {
    r.smallFact = 5.0F;
  }
  r.classType = read.integer16("Class", "ClassType", "1");
  for (std::size_t i = 0; i < kProfileSize; ++i) {
    const BaitKey& row = kBaitKeys[kFirstProfileKey + i];
    r.profile[i] = read.integer16(row.section, row.key, row.defaultText);
  }
  r.hardness = read.integer16("Class", "Hardness", "0");
  r.move = read.integer16("Class", "Move", "0");
  r.smell = read.integer16("Class", "Smell", "0");
  r.seaPop = read.integer16("Class", "Seapop", "0");
  r.freshPop = read.integer16("Class", "Freshpop", "100");
  r.hookSize = read.real("Bait", "hooksize", "16");
  r.adjHookSize = read.real("Bait", "adjhooksize", "-1");
  r.liveBait = read.integer16("Class", "Livebait", "0");
}
