#include "baitcheck/document_record.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "catalogue/bait_file.h"
#include "catalogue/bait_keys.h"
#include "platform/files.h"
#include "testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The loader reading a file and the stand-in reading its parsed bytes give
// every one of the 38 values alike, on files of every shape.
TEST(DocumentRecord, ReadsWhatTheLoaderReads) {
  const ScopedTempDir dir;
  const std::string files[] = {
      "",
      "[Header]\nName=Lobworm\nRef=PINKIES-AUTUMN-PACK-2\nDesc=\"A worm\"\n[bait]\nType=300\n"
      "Hairrig=1\nHookbait=yes\nMulti=0\nFeeder=1\nLoosefeed=0\nAddsize=-4\nAdjustsize=0\n"
      "Minsize=99999999999\nWeight=1,5\nAdjWeight=2.5e1\nDisperhour=12abc\nSmallfact=7.5\n"
      "hooksize=8\nadjhooksize=-2\nbigGraphic=a.pcx\nGraphic=b.pcx\n[Class]\nClassType=12\n"
      "Protein=3\nStarch=70000\nCarbo=1\nSweet=-2\nSour=4\nBitter=5\nSpicey=6\nCitrus=7\n"
      "Blood=8\nFish=9\nFat=10\nHardness=11\nMove=12\nSmell=13\nSeapop=14\nFreshpop=15\n"
      "Livebait=16\n",
      "\xEF\xBB\xBF[Header]\r\nName=P\xC3\xAA"
      "che\r\n[BAIT]\r\nWeight 2\r\nType=3 ; was 2\r\n",
      std::string("\xFF\xFE[\0b\0a\0i\0t\0]\0\n\0T\0y\0p\0e\0=\0\x37\0", 22),
  };
  for (const std::string& bytes : files) {
    SCOPED_TRACE(bytes);
    writeFile("bait.tkl", bytes);
    BaitRecord fromFile;
    readBaitFile(fromFile, "bait.tkl");
    std::string read;
    ASSERT_TRUE(readRegularFile("bait.tkl", read));
    ProfileDocument document;
    document.parse(read);
    BaitRecord fromDocument;
    readBaitDocument(fromDocument, document, "bait.tkl");
    for (const BaitKey& row : kBaitKeys) {
      SCOPED_TRACE(row.key);
      EXPECT_TRUE(row.field(fromFile) == row.field(fromDocument));
    }
    EXPECT_STREQ(fromDocument.path.get(), "bait.tkl");
    EXPECT_EQ(fromFile.refCode, fromDocument.refCode);
  }
}

}  // namespace
