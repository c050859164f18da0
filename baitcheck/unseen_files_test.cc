#include "baitcheck/unseen_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kNotSeen =
    "the game reads only the files whose names end in \".tkl\", so it never sees this one: ";

TEST(UnseenFileReason, NamesThatLookLikeBaitFiles) {
  const std::vector<std::string> baitNames = {"worm.tkl", "Caster.TKL"};
  const struct {
    const char* name;
    std::string reason;
  } cases[] = {
      // Bait files, and names nothing like theirs.
      {"worm.tkl", ""},
      {"WORM.Tkl", ""},
      {"notes.txt", ""},
      {"readme", ""},
      {".tk", ""},
      {"pack.tar", ""},
      {"tkl", ""},
      // ".tkl" and more after it.
      {"worm.tkl.txt", kNotSeen + "its name goes on with \".txt\" after \".tkl\"; the game reads "
                                  "\"worm.tkl\" beside it instead"},
      {"CASTER.tkl.bak", kNotSeen + "its name goes on with \".bak\" after \".tkl\"; the game "
                                    "reads \"Caster.TKL\" beside it instead"},
      {"maggot.TKL.bak", kNotSeen + "its name goes on with \".bak\" after \".tkl\"; did you mean "
                                    "\"maggot.TKL\"?"},
      {"maggot.tkl ", kNotSeen + "its name goes on with \" \" after \".tkl\"; did you mean "
                                 "\"maggot.tkl\"?"},
      {"maggot.tkl.", kNotSeen + "its name goes on with \".\" after \".tkl\"; did you mean "
                                 "\"maggot.tkl\"?"},
      {"maggot.tkl~", kNotSeen + "its name goes on with \"~\" after \".tkl\"; did you mean "
                                 "\"maggot.tkl\"?"},
      {"old.tkl.tkl.txt", kNotSeen + "its name goes on with \".txt\" after \".tkl\"; did you "
                                     "mean \"old.tkl.tkl\"?"},
      // An extension one typing mistake away.
      {"hemp.tk", kNotSeen + "its name ends in \".tk\"; did you mean \"hemp.tkl\"?"},
      {"hemp.TLK", kNotSeen + "its name ends in \".TLK\"; did you mean \"hemp.tkl\"?"},
      {"hemp.ktl", kNotSeen + "its name ends in \".ktl\"; did you mean \"hemp.tkl\"?"},
      {"hemp.tk1", kNotSeen + "its name ends in \".tk1\"; did you mean \"hemp.tkl\"?"},
      {"worm.tki", kNotSeen + "its name ends in \".tki\"; the game reads \"worm.tkl\" beside it "
                              "instead"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(unseenFileReason(c.name, baitNames), c.reason);
  }
}

}  // namespace
