/*
 * Builds small folder trees, walks them and compares paths and record folders with exact lists, so
 * order counts as much as content. walked() and refusal() wrap the same walk, one for the list it
 * returns and the other for the message of a stop. The trees use relative paths, so the tests set
 * up the scratch folder before they write anything.
 */
#include "batch/input_walk.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/stop.h"
#include "test_support/scratch_dir.h"

namespace tabulex {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDir;
using testing::write_file;

// path -> folder ("" for a file that holds no record), in the order walked.
std::vector<std::pair<std::string, std::string>> walked(const std::vector<std::string>& args,
                                                        const std::string& outDir = "out") {
  std::vector<std::pair<std::string, std::string>> list;
  for (const BatchInput& input : walk_inputs(args, outDir)) {
    list.emplace_back(input.path, input.record ? input.folder : "");
  }
  return list;
}

std::string refusal(const std::vector<std::string>& args) {
  try {
    walk_inputs(args, "out");
  } catch (const Stop& stop) {
    EXPECT_EQ(stop.status(), 1);
    return stop.message().value_or("");
  }
  return "accepted";
}

void make_tree() {
  fs::create_directories("data/sub");
  write_file("data/sub/x.v2", "Corrected accelerogram\n");
  write_file("data/b.V2", "UNCORRECTED accelerogram\n");
  write_file("data/notes.txt", "corrections to the station list\n");
  // The explicit length keeps the NUL; from the pointer alone the string would end after three
  // bytes. These four bytes are enough for the walk to list the file as a record.
  write_file("data/z.gz", std::string("\x1f\x8b\x08\x00", 4));
  write_file("data/-", "raw data\n");
}

TEST(InputWalk, FoldersAreWalkedSortedLeavingOutLinkedFoldersFifosAndTheOutputFolder) {
  ScratchDir dir;
  make_tree();
  fs::create_directories("elsewhere");
  write_file("elsewhere/far.v1", "raw\n");
  // A link's target resolves from the link's own folder, so ".." here is data itself, and a walk
  // that followed it would come back to its start.
  fs::create_symlink("..", "data/sub/loop");
  fs::create_symlink("../elsewhere", "data/linked");
  fs::create_symlink("../elsewhere/far.v1", "data/far.v1");
  fs::create_symlink("b.V2", "data/link.v2");  // a second path to data/b.V2
  // The name ends like a record's, yet opening a FIFO to read normally blocks until a writer
  // appears, which would hang the walk.
  ASSERT_EQ(mkfifo("data/pipe.v2", 0600), 0);
  fs::create_directories("data/out");
  write_file("data/out/catalogue.csv", "");
  // Sorted by whole path, not files before folders: sub/x.v2 falls between notes.txt and z.gz.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"data/-", "-"},        {"data/b.V2", "b.V2"},         {"data/far.v1", "far.v1"},
      {"data/notes.txt", ""}, {"data/sub/x.v2", "sub/x.v2"}, {"data/z.gz", "z.gz"},
  };
  EXPECT_EQ(walked({"data"}, "data/out"), expected);
  // An argument that is a link to a folder is followed.
  EXPECT_EQ(walked({"data/linked"}),
            (std::vector<std::pair<std::string, std::string>>{{"data/linked/far.v1", "far.v1"}}));
}

TEST(InputWalk, AFileReachedTwiceIsListedOnceUnderThePathReachedFirst) {
  ScratchDir dir;
  make_tree();
  fs::create_directories("links");
  fs::create_symlink("../data/sub/x.v2", "links/a.v2");
  fs::create_symlink("../data/sub/x.v2", "links/b.v2");
  using List = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(walked({"links"}), (List{{"links/a.v2", "a.v2"}}));
  // The arguments in the order given: the file argument first, then the folder's own walk.
  EXPECT_EQ(walked({"data/sub/x.v2", "data/sub"}), (List{{"data/sub/x.v2", "x.v2"}}));
  // Two folder arguments put each one's name before the path below it. The argument given first
  // wins the shared file, so swapping them changes both the path and the folder.
  EXPECT_EQ(walked({"links", "data/sub"}), (List{{"links/a.v2", "links/a.v2"}}));
  EXPECT_EQ(walked({"data/sub", "links"}), (List{{"data/sub/x.v2", "sub/x.v2"}}));
}

TEST(InputWalk, FolderNamesFollowTheArguments) {
  ScratchDir dir;
  make_tree();
  fs::create_directories("more");
  write_file("more/y.v1", "raw\n");
  // One folder argument: paths below it. Several: under each one's own name. A file: its name.
  EXPECT_EQ(walked({"data/sub/"}),
            (std::vector<std::pair<std::string, std::string>>{{"data/sub/x.v2", "x.v2"}}));
  // The list is sorted by path whatever the order of the arguments: data/b.V2 is given last and
  // comes first.
  EXPECT_EQ(walked({"more", "data/sub", "data/b.V2"}),
            (std::vector<std::pair<std::string, std::string>>{
                {"data/b.V2", "b.V2"}, {"data/sub/x.v2", "sub/x.v2"}, {"more/y.v1", "more/y.v1"}}));
  // "." has no name of its own, so the folder is named after the current directory, more.
  fs::current_path("more");
  EXPECT_EQ(walked({".", "../data/sub"}),
            (std::vector<std::pair<std::string, std::string>>{{"../data/sub/x.v2", "sub/x.v2"},
                                                              {"./y.v1", "more/y.v1"}}));
}

TEST(InputWalk, RecordsThatWouldShareAFolderAreRefused) {
  ScratchDir dir;
  make_tree();
  fs::create_directories("x");
  write_file("x/sub", "raw\n");
  write_file("catalogue.csv", "raw\n");
  write_file("flatfile-2-of-4.csv", "raw\n");
  write_file("notes.txt", "not a record\n");
  // With data as the one folder argument its record gets sub/x.v2, while the file x/sub gets sub.
  // The names differ, but the first would lie inside the second, and that counts as sharing.
  EXPECT_EQ(refusal({"data", "x/sub"}),
            "*Inputs x/sub and data/sub/x.v2 would share the folder out/sub");
  EXPECT_EQ(refusal({"catalogue.csv"}),
            "*Input catalogue.csv would have the folder out/catalogue.csv, a name the batch "
            "keeps for itself");
  EXPECT_EQ(refusal({"flatfile-2-of-4.csv"}),
            "*Input flatfile-2-of-4.csv would have the folder out/flatfile-2-of-4.csv, a name the "
            "batch keeps for itself");
  EXPECT_EQ(refusal({"data", "missing"}), "*Input not found: missing (No such file or directory)");
  // Files that hold no record get no folder, so they share none.
  EXPECT_EQ(walked({"data/notes.txt", "notes.txt"}).size(), 2u);
  // The same file reached twice the same way is one input.
  EXPECT_EQ(walked({"data/sub", "data/sub"}).size(), 1u);
}

}  // namespace
}  // namespace tabulex
