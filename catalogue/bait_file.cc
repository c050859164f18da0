#include "catalogue/bait_file.h"

#include <cstddef>
#include <string_view>

#include "catalogue/bait_keys.h"
#include "catalogue/bait_record.h"
#include "profile/profile_file.h"
#include "profile/profile_reader.h"
#include "reports/size_analysis.h"
#include "text/numbers.h"

char valueBuffer[kValueBufferSize];

const char* readProfileValue(std::string_view section, std::string_view key,
                             std::string_view defaultText, std::string_view fileName) {
  readProfileString(section, key, defaultText, fileName, valueBuffer, kValueBufferSize);
  return valueBuffer;
}

void normaliseProfile(BaitRecord& record) {
  float sum = 0;
  for (const std::int16_t entry : record.profile) {
    sum += static_cast<float>(entry);  // exact: a float holds every 16-bit value
  }
  if (sum == 0) {
    record.profile.fill(0);
    return;
  }
  const double scale = 400.0 / static_cast<double>(sum);
  for (std::int16_t& entry : record.profile) {
    entry = static_cast<std::int16_t>(truncateToInt32(entry * scale));
  }
}

namespace {

// Sets `bit` of the record's lostToMemory when `text` holds none: every text
// is stored as a copy, null only when memory ran out while copying it.
void noteLostText(BaitRecord& record, const OwnedText& text, LostToMemory bit) {
  if (!text) {
    record.lostToMemory |= bit;
  }
}

}  // namespace

void readBaitDocument(BaitRecord& record, const ProfileDocument& document, const char* fileName,
                      BaitAnswers& answers) {
  baitKeyQuery().answer(document, answers);
  record.path = copyString(fileName);
  record.usage = 0;  // bits other than the five flags the table stores are clear
  for (std::size_t i = 0; i < kBaitKeyCount; ++i) {
    const BaitKey& row = kBaitKeys[i];
    const std::size_t length =
        copyProfileValue(document, answers[i], row.defaultText, valueBuffer, kValueBufferSize);
    const BaitFieldValue value = readBaitValue(row.kind, std::string_view(valueBuffer, length));
    row.store(record, correctBaitValue(value, row.correction));
  }
  record.lostToMemory = 0;
  noteLostText(record, record.path, kLostPath);
  noteLostText(record, record.name, kLostName);
  noteLostText(record, record.desc, kLostDesc);
  noteLostText(record, record.graphic, kLostGraphic);
  noteLostText(record, record.bigGraphic, kLostBigGraphic);
}

void readBaitFile(BaitRecord& record, const char* fileName) {
  BaitAnswers answers;
  readBaitDocument(record, readProfileFile(fileName), fileName, answers);
  if (profileFileLostToMemory()) {
    record.lostToMemory |= kLostValues;
  }
  // All 38 values are read: the parsed file is no longer needed.
  releaseProfileFile();
}

std::int16_t loadBaitFile(const char* fileName) {
  BaitRecord* record = baitList;
  if (record == nullptr) {
    return 0;
  }
  readBaitFile(*record, fileName);
  normaliseProfile(*record);
  writeSizeAnalysis(*record);
  return 1;
}
