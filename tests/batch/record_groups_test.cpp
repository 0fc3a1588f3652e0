// The names by which the batch finds the files of one record side by side.

#include "batch/record_groups.h"

#include <gtest/gtest.h>

namespace tabulex {
namespace {

TEST(GroupName, IsTheNameLessItsComponentPart) {
  struct Case {
    const char* file;
    const char* family;  // empty: no group name
    const char* stem;
  };
  const Case cases[] = {
      {"XYZ0010301021305.NS", "knet", "XYZ0010301021305"},
      {"xyz0010301021305.ew2.gz", "knet", "xyz0010301021305"},
      {"RSN6_IMPVALL.I_I-ELC180.AT2", "peer", "RSN6_IMPVALL.I_I-ELC"},
      {"RSN6_IMPVALL.I_I-ELC-UP.VT2", "peer", "RSN6_IMPVALL.I_I-ELC"},
      {"RSN169_IMPVALL.H_H-DLTDWN.dt2.gz", "peer", "RSN169_IMPVALL.H_H-DLT"},
      {"RSN1_X_ABC_090.AT2", "peer", "RSN1_X_ABC"},
      {"RSN1_X_ABC1234.AT2", "", ""},  // four digits are no azimuth
      {"RSN1_X_ABCW.AT2", "", ""},     // no component
      {"180.AT2", "", ""},             // nothing but the component
      {"quake.v2", "", ""},
      {".NS", "", ""},
  };
  for (const Case& c : cases) {
    const std::optional<GroupName> name = group_name(c.file);
    EXPECT_EQ(name ? name->family : "", c.family) << c.file;
    EXPECT_EQ(name ? name->stem : "", c.stem) << c.file;
  }
}

// The files below do not exist: only an earlier batch's row can group them.
TEST(GroupComponents, AnEarlierGroupIsTakenUnreadWhileEachOfItsFilesIsUnchanged) {
  const auto file = [](const std::string& name, const std::string& mtime) {
    BatchInput input;
    input.path = "in/" + name;
    input.folder = name;
    input.size = 10;
    input.mtime = mtime;
    return input;
  };
  CatalogueRow row;
  row.input = "in/S.NS in/S.EW in/S.UD";
  row.size = "10 10 10";
  row.mtime = "t1 t2 t3";
  const EarlierGroups earlier({{row.input, row}});
  struct Case {
    std::string ewTime;
    std::vector<std::string> paths;
  };
  const Case cases[] = {
      {"t2", {"in/S.NS in/S.EW in/S.UD"}},
      {"t9", {"in/S.EW", "in/S.NS", "in/S.UD"}},
  };
  for (const Case& c : cases) {
    const std::vector<BatchInput> grouped =
        group_components({file("S.EW", c.ewTime), file("S.NS", "t1"), file("S.UD", "t3")}, earlier);
    std::vector<std::string> paths;
    for (const BatchInput& input : grouped) paths.push_back(input.path);
    EXPECT_EQ(paths, c.paths) << c.ewTime;
    if (grouped.size() == 1) {
      EXPECT_EQ(grouped[0].folder, "S");
      EXPECT_EQ(grouped[0].size_text(), "10 10 10");
    }
  }
}

}  // namespace
}  // namespace tabulex
