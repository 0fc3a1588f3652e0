// The batch mode end to end: the built program converts record trees into a folder per record,
// each byte for byte what a single run writes, and keeps a catalogue that says what happened.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "app/app_main.h"
#include "batch/batch_main.h"
#include "report/page_facts.h"
#include "test_support/batch_process.h"
#include "test_support/run_binary.h"
#include "test_support/scratch_dir.h"

namespace tabulex::testing {
namespace {

// Each record's single run gets the input's absolute path, which a converter that cuts the name
// to 12 lower-case characters cannot open.
constexpr const char* kNeedsAnyPath = "the single run does not open an input by its whole path";

// A record of the mixed tree: where it lies, how it is made, what its single run ends with.
struct TreeRecord {
  // Has to begin with "data/": folder_of cuts that many characters off to get the record's folder
  // below the output folder.
  std::string path;
  // Arguments for make_record; for a gzipped record they describe the text before compression.
  std::vector<std::string> fixture;
  // In the catalogue's own words: "converted", "errors" or "failed". The test also derives the
  // progress line's word from it, and leaves `points` and `dt` unchecked for "failed".
  std::string status;
  std::string volume;
  std::string points;  // not checked for a record that stops
  // Empty where the catalogue is to give no interval, as for the film and the spectra record.
  std::string dt;
  bool gzipped = false;  // the fixture as a gzip stream
};

// Ten records: eight convert, one ends with errors and one fails. The mixed-tree test expects
// these counts as fixed text in the summary line, so adding a record here means changing that
// text. data/quake.v0 and data/quake.v1 share a stem and a folder, which shows that a record's
// folder keeps the whole file name.
const std::vector<TreeRecord>& mixed_tree() {
  static const std::vector<TreeRecord> records = {
      {"data/quake.v0", {"v0", "--npts", "300"}, "converted", "0", "300 300 300", "0.01"},
      {"data/quake.v1",
       {"v1", "--npts", "300", "--case", "lower"},
       "converted",
       "1",
       "300 300 300",
       "0.01"},
      {"data/film.v1", {"v1film", "--npts", "40"}, "converted", "1", "40 40 40", ""},
      {"data/nested/deeper/quake.v2",
       {"v2", "--npts", "300", "--dt", "0.005"},
       "converted",
       "2",
       "300 300 300",
       "0.005"},
      {"data/QUAKE.V2",
       {"v2", "--npts", "200", "--case", "upper", "--seed", "2"},
       "converted",
       "2",
       "200 200 200",
       "0.01"},
      {"data/northridge_1994_station_0042.v2",
       {"v2", "--channels", "2", "--stations", "7,12", "--npts", "250"},
       "converted",
       "2",
       "250 250",
       "0.01"},
      {"data/spectra.v3", {"v3", "--periods", "40"}, "converted", "3", "40 40 40", ""},
      {"data/broken/badhdr.v2",
       {"v2", "--channels", "2", "--npts", "100", "--replace-line", "ch2.reals=   abc"},
       "errors",
       "2",
       "100 100",
       "0.01"},
      {"data/broken/trunc.v2",
       {"v2", "--channels", "2", "--npts", "100", "--truncate-in", "ch2.A.data"},
       "failed",
       "2",
       "",
       ""},
      {"data/packed/quake.v2.gz",
       {"v2", "--npts", "180", "--seed", "5"},
       "converted",
       "2",
       "180 180 180",
       "0.01",
       true},
  };
  return records;
}

// A failed open leaves only this helper: the calling test goes on, with the failure recorded
// against it.
void write_gzip(const fs::path& path, const std::string& data) {
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  gzFile gz = gzopen(path.c_str(), "wb");
  ASSERT_NE(gz, nullptr) << path;
  // gzwrite returns how many uncompressed bytes it took, so the count is held against the size of
  // `data`, not of the file.
  EXPECT_EQ(gzwrite(gz, data.data(), static_cast<unsigned>(data.size())),
            static_cast<int>(data.size()));
  // Closing writes out what zlib still buffers, so an error in storing the data may show only
  // here.
  EXPECT_EQ(gzclose(gz), Z_OK);
}

void make_tree(const std::vector<TreeRecord>& records) {
  for (const TreeRecord& record : records) {
    if (!record.gzipped) {
      make_record(record.path, record.fixture);
      continue;
    }
    // The fixture is built uncompressed beside its target first. The plain copy has to go again,
    // or the batch would find it as one more record and the row count would be off.
    const std::string plain = record.path + ".plain";
    make_record(plain, record.fixture);
    write_gzip(record.path, read_file(plain));
    fs::remove(plain);
  }
}

// Drops the first five characters without looking at them: "data/broken/trunc.v2" gives
// "broken/trunc.v2".
std::string folder_of(const std::string& path) { return path.substr(std::string("data/").size()); }

// The files of a record's folder that are neither its log nor its header files.
std::string outputs_of(const std::map<std::string, std::string>& files) {
  // The map hands out the names in sorted order, so the list, joined by single blanks, can be
  // compared directly with the catalogue's "outputs" column.
  std::string outputs;
  for (const auto& [name, contents] : files) {
    // Matches names such as "Chn001v2.Hdr": 12 characters, a C in either case, and ".Hdr" from
    // position 8. The length is tested first, so name[0] and substr(8) are never reached for a
    // shorter name.
    const bool header =
        name.size() == 12 && (name[0] == 'C' || name[0] == 'c') && name.substr(8) == ".Hdr";
    if (name != "tabulex.log" && !header) outputs += (outputs.empty() ? "" : " ") + name;
  }
  return outputs;
}

// Tells a folder left in place from one built anew and moved to the same path: the contents could
// be equal in both cases, the inode differs.
ino_t inode_of(const fs::path& path) {
  struct stat info {};
  stat(path.c_str(), &info);
  return info.st_ino;
}

// rfind with position 0 matches at the start of the name only. The tests call this after a batch
// has ended, to see that no working folder stays behind in the output folder.
bool holds_scratch(const fs::path& dir) {
  for (const std::string& name : names_in(dir)) {
    if (name.rfind(".tabulex-batch-", 0) == 0) return true;
  }
  return false;
}

// Each record is converted twice, once by the batch and once by a single run, and the two folders
// are compared as maps of name to contents. A missing file, an extra file and a changed byte
// therefore all fail the same comparison.
TEST(BatchE2e, AMixedTreeGivesTheSingleRunsFoldersAndATrueCatalogue) {
  if (!single_run_opens_any_path()) GTEST_SKIP() << kNeedsAnyPath;
  ScratchDir dir;
  make_tree(mixed_tree());
  write_file("data/notes.txt", "Station list, not a record\n");
  // Judged by what it holds, not by being compressed.
  write_gzip("data/packed/notes.txt.gz", "Station list, not a record either\n");
  const BinaryResult result = run_tabulex({"-o", "out", "-j", "2", "data"}, "", 120);

  // One failed record, or one with errors, is enough for status 1, though the other eight convert.
  EXPECT_EQ(result.status, 1) << result.output;
  const auto rows = read_catalogue_rows("out/catalogue.csv");
  // The two notes files get rows as well, although they are no records and get no folder.
  ASSERT_EQ(rows.size(), mixed_tree().size() + 2);
  for (const TreeRecord& record : mixed_tree()) {
    SCOPED_TRACE(record.path);
    const auto folder = tree_of("out/" + folder_of(record.path));
    EXPECT_EQ(folder, single_run_files(record.path));
    // A copy, because `rows` is const and the columns are read with [] below.
    CsvRow row = rows.at(record.path);
    EXPECT_EQ(row["folder"], folder_of(record.path));
    EXPECT_EQ(row["status"], record.status);
    EXPECT_EQ(row["volume"], record.volume);
    if (record.status != "failed") {
      EXPECT_EQ(row["points"], record.points);
      EXPECT_EQ(row["dt"], record.dt);
    }
    // Derived from the files found on disk, so the column is checked against the folder itself and
    // not against a second fixed list.
    EXPECT_EQ(row["outputs"], outputs_of(folder));
    EXPECT_EQ(row["size"], std::to_string(fs::file_size(record.path)));
    EXPECT_EQ(row["words"], "");
    if (record.status == "converted") {
      EXPECT_EQ(row["message"], "");
      EXPECT_NE(result.output.find("ok " + record.path + "\n"), std::string::npos);
    } else {
      // The message is one the record's own log holds.
      EXPECT_NE(row["message"], "");
      // `message` is looked for inside the log, and then expected again at the end of the record's
      // progress line, so log, catalogue and screen have to agree.
      EXPECT_NE(folder.at("tabulex.log").find(row["message"]), std::string::npos);
      const std::string word = record.status == "errors" ? "ERRORS " : "FAILED ";
      EXPECT_NE(result.output.find(word + record.path + ": " + row["message"] + "\n"),
                std::string::npos);
    }
  }
  EXPECT_EQ(rows.at("data/quake.v0").at("station_channels"), "1 2 3");
  EXPECT_EQ(rows.at("data/northridge_1994_station_0042.v2").at("channels"), "2");
  EXPECT_EQ(rows.at("data/northridge_1994_station_0042.v2").at("station_channels"), "7 12");
  EXPECT_EQ(rows.at("data/notes.txt").at("status"), "not a record");
  EXPECT_EQ(rows.at("data/notes.txt").at("folder"), "");
  EXPECT_FALSE(fs::exists("out/notes.txt"));
  EXPECT_EQ(rows.at("data/packed/notes.txt.gz").at("status"), "not a record");
  EXPECT_EQ(rows.at("data/packed/notes.txt.gz").at("folder"), "");
  EXPECT_FALSE(fs::exists("out/packed/notes.txt.gz"));
  EXPECT_FALSE(holds_scratch("out"));
  // Files that hold no record are counted apart: 8 + 1 + 1 + 0 makes the 10 records, and the 2
  // notes files follow after the semicolon.
  EXPECT_NE(result.output.find("10 records: 8 converted, 1 with errors, 1 failed, 0 unchanged; "
                               "2 not records (catalogue: out/catalogue.csv)\n"),
            std::string::npos)
      << result.output;
}

// Five batches run one after another into the same output folder, and each relies on the catalogue
// and folders the one before it left. Moving or dropping a step changes the counts expected after
// it.
TEST(BatchE2e, ARunAgainConvertsOnlyWhatChangedOrWasNotConvertedAndForceConvertsAll) {
  if (!single_run_opens_any_path()) GTEST_SKIP() << kNeedsAnyPath;
  ScratchDir dir;
  for (const char* name : {"a.v2", "b.v2", "c.v2"})
    make_record(std::string("in/") + name, {"v2", "--npts", "100"});
  make_record("in/bad.v2", {"v2", "--npts", "100", "--truncate-in", "ch1.A.data"});
  // The truncated record makes this status 1, and it stays failed in the catalogue, which the next
  // run depends on.
  ASSERT_EQ(run_tabulex({"-o", "out", "in"}).status, 1);
  // Taken before the second run, to show afterwards that a.v2's folder was not even replaced by an
  // equal one.
  const ino_t before = inode_of("out/a.v2");

  // Nothing changed: the converted records stay as they are, the failed one is tried again.
  BinaryResult again = run_tabulex({"-o", "out", "in"});
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.output.find("4 records: 0 converted, 0 with errors, 1 failed, 3 unchanged"),
            std::string::npos)
      << again.output;
  EXPECT_EQ(inode_of("out/a.v2"), before);
  EXPECT_EQ(read_catalogue_rows("out/catalogue.csv").at("in/a.v2").at("status"), "unchanged");

  // A record rewritten and one gone: the first converted again, the second loses its row only.
  make_record("in/b.v2", {"v2", "--npts", "120", "--seed", "7"});
  fs::remove("in/bad.v2");
  again = run_tabulex({"-o", "out", "in"});
  EXPECT_EQ(again.status, 0) << again.output;
  // b.v2 is the one converted; a.v2 and c.v2 are the two unchanged. With bad.v2 gone nothing fails
  // any more, hence status 0 above.
  EXPECT_NE(again.output.find("3 records: 1 converted, 0 with errors, 0 failed, 2 unchanged"),
            std::string::npos)
      << again.output;
  EXPECT_EQ(tree_of("out/b.v2"), single_run_files("in/b.v2"));
  auto rows = read_catalogue_rows("out/catalogue.csv");
  EXPECT_EQ(rows.count("in/bad.v2"), 0u);
  EXPECT_TRUE(fs::exists("out/bad.v2/tabulex.log"));

  // Other words make other folders: every record again, the words passed in the order given.
  again = run_tabulex({"-o", "out", "SPECTRA", "in", "Overwrite", "ktest=0"});
  EXPECT_EQ(again.status, 0) << again.output;
  EXPECT_NE(again.output.find("3 records: 3 converted"), std::string::npos) << again.output;
  EXPECT_EQ(tree_of("out/c.v2"), single_run_files("in/c.v2", {"SPECTRA", "ktest=0"}));
  EXPECT_EQ(read_catalogue_rows("out/catalogue.csv").at("in/c.v2").at("words"), "SPECTRA ktest=0");

  // The words and their order equal those of the run before, and no input has changed, so only
  // --force can account for three conversions here.
  again = run_tabulex({"-o", "out", "--force", "SPECTRA", "ktest=0", "in"});
  EXPECT_EQ(again.status, 0) << again.output;
  EXPECT_NE(again.output.find("3 records: 3 converted"), std::string::npos) << again.output;
  EXPECT_EQ(read_catalogue_rows("out/catalogue.csv").at("in/a.v2").at("status"), "converted");
}

TEST(BatchE2e, AnInterruptFinishesTheRunningRecordsWritesTheCatalogueAndResumes) {
  if (!single_run_opens_any_path()) GTEST_SKIP() << kNeedsAnyPath;
  ScratchDir dir;
  // Enough records, of enough points, that many are still waiting when the first is reported done.
  // With few or tiny ones the batch could end before the interrupt arrives.
  const int count = 40;
  for (int i = 0; i < count; ++i) {
    make_record("in/r" + std::to_string(100 + i) + ".v2", {"v2", "--npts", "3000"});
  }
  BatchProcess batch({"-o", "out", "-j", "2", "in"});
  // The text is the common start of r100.v2 to r109.v2, so the first of these to finish lets the
  // test go on, whichever of the two jobs is faster.
  ASSERT_TRUE(batch.wait_for_error_text("ok in/r10"));
  batch.interrupt();
  // 128 plus 2, the number of SIGINT: the status shells use for a program ended by an interrupt.
  EXPECT_EQ(batch.wait(), 130) << batch.error_text();
  EXPECT_NE(batch.error_text().find("*Interrupted"), std::string::npos);
  EXPECT_NE(
      batch.error_text().find(" not converted; 0 not records (catalogue: out/catalogue.csv)\n"),
      std::string::npos)
      << batch.error_text();
  EXPECT_FALSE(holds_scratch("out"));

  auto rows = read_catalogue_rows("out/catalogue.csv");
  // The batch has to be caught midway: with no rows the loop below would check nothing, and with
  // all 40 nothing would be left to resume.
  ASSERT_GT(rows.size(), 0u);
  ASSERT_LT(rows.size(), static_cast<size_t>(count)) << "the interrupt came too late to test";
  for (auto& [input, row] : rows) {
    EXPECT_EQ(row["status"], "converted") << input;
    // A record under way at the interrupt has to be whole as well, so each folder listed is
    // compared with a complete single run.
    EXPECT_EQ(tree_of("out/" + row["folder"]), single_run_files(input)) << input;
  }
  const size_t done = rows.size();

  const BinaryResult resumed = run_tabulex({"-o", "out", "-j", "2", "in"}, "", 120);
  EXPECT_EQ(resumed.status, 0) << resumed.output;
  // The two counts always add up to 40: with 5 rows after the interrupt, for example, the text is
  // "40 records: 35 converted, 0 with errors, 0 failed, 5 unchanged".
  EXPECT_NE(
      resumed.output.find(std::to_string(count) + " records: " + std::to_string(count - done) +
                          " converted, 0 with errors, "
                          "0 failed, " +
                          std::to_string(done) + " unchanged"),
      std::string::npos)
      << resumed.output;
  EXPECT_EQ(read_catalogue_rows("out/catalogue.csv").size(), static_cast<size_t>(count));
}

// The system of the batch, but the record process started `crashing`-th (from 1) aborts before
// its work, as a crash of the conversion would end it.
class CrashingSystem : public PosixBatchSystem {
 public:
  // `crashing` counts calls of start_child from 1; a number above the count of children started
  // makes none of them crash.
  explicit CrashingSystem(int crashing) : crashing_(crashing) {}
  long start_child(const std::function<std::string()>& work, std::string& error) override {
    // Counted up before the comparison, so the first call is number 1. With 3, calls 1, 2 and 4
    // onwards run their own work.
    if (++started_ != crashing_) return PosixBatchSystem::start_child(work, error);
    // The child is started as usual and only its work is exchanged, so the batch meets a real
    // process ended by a signal. The return type is written out because the body returns nothing
    // to deduce it from.
    return PosixBatchSystem::start_child([]() -> std::string { std::abort(); }, error);
  }

 private:
  int crashing_;
  // Counted in the batch's own process, before the child exists, so the count carries on from one
  // record to the next.
  int started_ = 0;
};

TEST(BatchE2e, ACrashOfOneRecordLeavesTheOthersWhole) {
  if (!single_run_opens_any_path()) GTEST_SKIP() << kNeedsAnyPath;
  ScratchDir dir;
  for (const char* name : {"one.v2", "two.v2", "three.v2"}) {
    make_record(std::string("in/") + name, {"v2", "--npts", "150"});
  }
  // One record at a time, in the order of the paths: two.v2 is the third.
  CrashingSystem system(3);
  // Called in the test's own process instead of running the built program, since the replaced
  // system can only be passed in this way. One job keeps the order of starts fixed; with more, the
  // third start would still be two.v2, but beside others.
  EXPECT_EQ(batch_main(system, {"tabulex", "-o", "out", "-j", "1", "in"}, batch_record_main), 1);

  const auto rows = read_catalogue_rows("out/catalogue.csv");
  EXPECT_EQ(rows.at("in/two.v2").at("status"), "failed");
  // Only the start of the message is compared. Signal 6 is SIGABRT, which std::abort raises.
  EXPECT_EQ(rows.at("in/two.v2").at("message").rfind("*Conversion crashed: signal 6", 0), 0u);
  for (const char* name : {"one.v2", "three.v2"}) {
    EXPECT_EQ(rows.at(std::string("in/") + name).at("status"), "converted");
    EXPECT_EQ(tree_of(std::string("out/") + name), single_run_files(std::string("in/") + name));
  }
  // The crashed child could not clear up after itself, so its working folder has to be removed by
  // the batch.
  EXPECT_FALSE(holds_scratch("out"));
}

TEST(BatchE2e, TwoShardsShareOneFolderAndTheirCataloguesJoinIntoTheWholeList) {
  if (!single_run_opens_any_path()) GTEST_SKIP() << kNeedsAnyPath;
  ScratchDir dir;
  std::vector<std::string> inputs;
  for (int i = 1; i <= 5; ++i) {
    inputs.push_back("in/s" + std::to_string(i) + ".v2");
    make_record(inputs.back(), {"v2", "--npts", "120", "--seed", std::to_string(i)});
  }
  // Both shards run at the same time, so they also compete in creating the shared output folder.
  BatchProcess first({"-o", "out", "--shard", "1/2", "in"});
  BatchProcess second({"-o", "out", "--shard", "2/2", "in"});
  EXPECT_EQ(first.wait(), 0) << first.error_text();
  EXPECT_EQ(second.wait(), 0) << second.error_text();

  // Each shard keeps a catalogue of its own, named after its number and the count of shards, so
  // neither overwrites the other's rows.
  const auto one = read_catalogue_rows("out/catalogue-1-of-2.csv");
  const auto two = read_catalogue_rows("out/catalogue-2-of-2.csv");
  EXPECT_EQ(one.size(), 3u);
  EXPECT_EQ(two.size(), 2u);
  for (size_t i = 0; i < inputs.size(); ++i) {
    // The inputs are dealt out in turn: s1, s3 and s5 to the first shard, s2 and s4 to the second.
    // Together with the sizes 3 and 2 above, this proves that no input is in both catalogues.
    EXPECT_EQ((i % 2 == 0 ? one : two).count(inputs[i]), 1u) << inputs[i];
    EXPECT_EQ(tree_of("out/" + inputs[i].substr(3)), single_run_files(inputs[i]));
  }
  EXPECT_FALSE(fs::exists("out/catalogue.csv"));
}

// A link as the page writes it, percent-encoded, back to the path it names.
std::string decoded(const std::string& href) {
  // Reverses the encoding byte by byte: "odd%20name%231.v1" gives "odd name#1.v1". Exactly two
  // hexadecimal digits are taken after each "%", so the 1 after "%23" stays a character of its
  // own.
  std::string path;
  for (size_t i = 0; i < href.size(); ++i) {
    // A "%" with fewer than two characters after it is kept as it stands.
    if (href[i] == '%' && i + 2 < href.size()) {
      path += static_cast<char>(std::stoi(href.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      path += href[i];
    }
  }
  return path;
}

// The batch's index lists every catalogue row with its status, and every record that has a page
// links to it; every link is relative and leads to a file or folder of the batch.
void expect_index_matches_catalogue(const std::string& outDir) {
  // Checks links in both directions: each link leads to something that exists, and each page on
  // disk is linked. A failed ASSERT ends only this helper, not the test that calls it.
  const PageFacts page = check_page(outDir + "/index.html");
  ASSERT_EQ(page.status, 0) << page.output;
  const auto rows = read_catalogue_rows(outDir + "/catalogue.csv");
  // One table row for each catalogue row, and one for the heading.
  EXPECT_EQ(page.count("tag tr"), static_cast<int>(rows.size()) + 1);
  std::set<std::string> links;
  for (const std::string& href : page.hrefs) {
    const std::string path = decoded(href);
    // A leading "/" would be an absolute path, ".." could leave the output folder, and ":" could
    // begin a scheme or a drive. The test for an empty path comes first, so path[0] is there to
    // read.
    EXPECT_FALSE(path.empty() || path[0] == '/' || path.find("..") != std::string::npos ||
                 path.find(':') != std::string::npos)
        << href;
    EXPECT_TRUE(fs::exists(outDir + "/" + path)) << href;
    links.insert(path);
  }
  for (const auto& [input, row] : rows) {
    SCOPED_TRACE(input);
    EXPECT_TRUE(page.has_html_text(input));
    EXPECT_TRUE(page.has_html_text(row.at("status")));
    // An input that is no record has no folder, and so no page to look for.
    if (row.at("folder").empty()) continue;
    // Goes by the files on disk and not by the "outputs" column, so a page that the catalogue
    // forgot would be noticed too.
    for (const std::string& name : names_in(outDir + "/" + row.at("folder"))) {
      if (!name.ends_with(".html")) continue;
      const std::string own = row.at("folder") + "/" + name;
      EXPECT_EQ(links.count(own), 1u) << own;
    }
  }
}

// Needs no converter that opens every path: nothing is compared with a single run, so this test is
// not skipped like the others.
TEST(BatchE2e, AFileThatDidNotConvertIsJudgedAgainByWhatItHolds) {
  ScratchDir dir;
  write_gzip("in/notes.txt.gz", "Station list\n");
  ASSERT_EQ(run_tabulex({"-o", "out", "in"}).status, 0);
  // As a batch that took every gzip file for a record left it.
  std::string catalogue = read_file("out/catalogue.csv");
  // Found with its commas, so that only a whole field matches. Starting one further on and
  // replacing 12 characters, the length of "not a record", leaves both commas in place:
  // ",failed,".
  const size_t at = catalogue.find(",not a record,");
  ASSERT_NE(at, std::string::npos) << catalogue;
  write_file("out/catalogue.csv", catalogue.replace(at + 1, 12, "failed"));

  // The input is the same as before and only the catalogue differs, so a new status can come only
  // from looking into the file again.
  const BinaryResult again = run_tabulex({"-o", "out", "in"});
  EXPECT_EQ(again.status, 0) << again.output;
  EXPECT_EQ(read_catalogue_rows("out/catalogue.csv").at("in/notes.txt.gz").at("status"),
            "not a record");
}

TEST(BatchE2e, ThePlotWordWritesAnIndexLinkingEveryRecordsPage) {
  if (!single_run_opens_any_path()) GTEST_SKIP() << kNeedsAnyPath;
  if (!python_available()) GTEST_SKIP() << "python3 is needed to parse the page";
  ScratchDir dir;
  make_record("in/quake.v2", {"v2", "--npts", "120"});
  // The blank and the "#" have to be encoded in a link; a bare "#" would end the path and begin a
  // fragment, and the link would miss the folder.
  make_record("in/odd name#1.v1", {"v1", "--npts", "90"});
  make_record("in/badhdr.v2",
              {"v2", "--channels", "2", "--npts", "100", "--replace-line", "ch2.reals=   abc"});
  make_record("in/trunc.v2", {"v2", "--npts", "100", "--truncate-in", "ch1.A.data"});
  write_file("in/notes.txt", "Station list\n");

  const BinaryResult first = run_tabulex({"-o", "out", "Plot", "in"}, "", 120);
  EXPECT_EQ(first.status, 1);
  const auto rows = read_catalogue_rows("out/catalogue.csv");
  // Four records and the notes file.
  ASSERT_EQ(rows.size(), 5u);
  // The page counts the records as the last line does: the file that holds none apart.
  EXPECT_NE(first.output.find("\n4 records: "), std::string::npos) << first.output;
  EXPECT_TRUE(check_page("out/index.html").has_html_text("4 records \u00B7"));
  // A finished conversion, with or without counted errors, has a page; a stopped one has none.
  for (const char* input : {"in/quake.v2", "in/odd name#1.v1", "in/badhdr.v2"}) {
    EXPECT_NE(rows.at(input).at("outputs").find(".html"), std::string::npos) << input;
  }
  EXPECT_EQ(rows.at("in/trunc.v2").at("outputs").find(".html"), std::string::npos);
  expect_index_matches_catalogue("out");
  // The counts first, then the failed record with its message, the one with errors, the rest;
  // each with its station line and channels.
  const PageFacts index = check_page("out/index.html");
  // Gives the position of the first text on the page equal to `text`. A text not found fails the
  // test and yields the position past the last, so the order below can still be computed.
  const auto at = [&](const std::string& text) {
    const auto found = std::find(index.htmlTexts.begin(), index.htmlTexts.end(), text);
    EXPECT_NE(found, index.htmlTexts.end()) << text;
    return found - index.htmlTexts.begin();
  };
  // Positions of the texts in the order they are expected; the page has that order exactly when
  // the positions never fall. The two converted records come last, in the order of their paths.
  std::vector<long> order;
  for (const std::string& text :
       {std::string("converted: 2"), std::string("errors: 1"), std::string("failed: 1"),
        std::string("not a record: 1"), std::string("in/trunc.v2"),
        rows.at("in/trunc.v2").at("message"), std::string("in/badhdr.v2"),
        rows.at("in/badhdr.v2").at("message"), std::string("in/odd name#1.v1"),
        std::string("in/quake.v2")}) {
    order.push_back(at(text));
  }
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << index.output;
  EXPECT_FALSE(rows.at("in/quake.v2").at("station").empty());
  EXPECT_TRUE(index.has_html_text(rows.at("in/quake.v2").at("station")));
  EXPECT_TRUE(index.has_html_text("3 (1 2 3)"));

  // Nothing changed: the records are unchanged and still linked to the pages they have.
  const BinaryResult again = run_tabulex({"-o", "out", "Plot", "in"}, "", 120);
  // The two are quake.v2 and "odd name#1.v1". The record with errors and the failed one are tried
  // again, even though their inputs are the same.
  EXPECT_NE(again.output.find("2 unchanged"), std::string::npos) << again.output;
  expect_index_matches_catalogue("out");

  // Without the word, with one record more: every record is converted again without a page,
  // and the page lists what the catalogue now holds, linking no page that is gone.
  make_record("in/later.v2", {"v2", "--npts", "60"});
  // Still status 1, from badhdr.v2 and trunc.v2. The missing word alone makes the earlier results
  // out of date.
  EXPECT_EQ(run_tabulex({"-o", "out", "in"}, "", 120).status, 1);
  expect_index_matches_catalogue("out");
  // This record did not exist when the index was first written, so its name proves that the page
  // was written again without the word.
  EXPECT_TRUE(check_page("out/index.html").has_html_text("in/later.v2"));
}

// Each case is refused before any conversion, even where some of its inputs are good: q.v2 could
// be converted in the last case, but the missing input beside it stops the whole batch.
TEST(BatchE2e, RefusalsWriteNothing) {
  ScratchDir dir;
  make_record("a/data/q.v2", {"v2", "--npts", "50"});
  make_record("b/data/q.v2", {"v2", "--npts", "50"});
  make_record("q.v2", {"v2", "--npts", "50"});
  fs::create_directories("mine");
  write_file("mine/notes.txt", "my own file\n");
  write_file("afile", "");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // The expected messages show how folders are named. Two input folders each keep their last name,
  // so a/data and b/data both lead to out/data/q.v2; a single input folder adds none, so
  // a/data/q.v2 meets the file q.v2 at out/q.v2.
  const std::vector<Case> cases = {
      {{"-o", "mine", "q.v2"},
       "*Output folder mine holds files but no catalogue; give an empty or new folder\n"},
      {{"-o", "afile", "q.v2"}, "*Output folder afile is not a folder\n"},
      {{"-o", "out", "a/data", "b/data"},
       "*Inputs a/data/q.v2 and b/data/q.v2 would share the folder out/data/q.v2\n"},
      {{"-o", "out", "q.v2", "a/data"},
       "*Inputs a/data/q.v2 and q.v2 would share the folder out/q.v2\n"},
      {{"-o", "out", "q.v2", "missing.v2"},
       "*Input not found: missing.v2 (No such file or directory)\n"},
  };
  for (const Case& c : cases) {
    const BinaryResult result = run_tabulex(c.args);
    EXPECT_EQ(result.status, 1) << c.message;
    // The whole output is compared, so a progress or summary line beside the message would fail
    // too.
    EXPECT_EQ(result.output, c.message);
  }
  EXPECT_FALSE(fs::exists("out"));
  // The user's own folder has to stay as it was, without even a catalogue or a working folder
  // added.
  EXPECT_EQ(names_in("mine"), std::vector<std::string>{"notes.txt"});
  EXPECT_EQ(read_file("mine/notes.txt"), "my own file\n");
}

TEST(BatchE2e, UsageErrorsEndWithStatus2BeforeAnythingIsWritten) {
  ScratchDir dir;
  make_record("q.v2", {"v2", "--npts", "50"});
  // Status 2 marks a command line that cannot be understood, against 1 for a batch that was
  // refused or had failures. Both spellings of an option are covered, and the message names the
  // short one: "--jobs=two" is reported as "-j two".
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"-o"}, "*Missing output folder after -o"},
      {{"-o", "out"}, "*No input given to convert into out"},
      {{"--out-dir=out", "--"}, "*No input given to convert into out"},
      {{"-o", "out", "-j", "0", "q.v2"}, "*Bad number of jobs in -j 0"},
      {{"-o", "out", "--jobs=two", "q.v2"}, "*Bad number of jobs in -j two"},
      {{"-o", "out", "-j"}, "*Missing number of jobs after -j"},
      {{"-o", "out", "--shard", "3/2", "q.v2"}, "*Bad shard in --shard 3/2"},
      {{"-o", "out", "--shard", "1", "q.v2"}, "*Bad shard in --shard 1"},
      {{"-o", "out", "KTEST=1", "q.v2"}, "*A trace level above 0 asks questions"},
      {{"-o", "out", "ktest=x", "q.v2"}, "*Bad trace level in option ktest=x; Stop"},
      {{"-o", "out", "-o", "other", "q.v2"}, "*Output folder given twice: other"},
  };
  for (const auto& [args, message] : cases) {
    const BinaryResult result = run_tabulex(args);
    EXPECT_EQ(result.status, 2) << message;
    // Compares only the beginning, as more text may follow the message.
    EXPECT_EQ(result.output.rfind(message, 0), 0u) << result.output;
  }
  // Nearly every case names an output folder, and none of these may have been created.
  EXPECT_EQ(names_in("."), std::vector<std::string>{"q.v2"});
}

}  // namespace
}  // namespace tabulex::testing
