// A run that ends before its column files are written, told to stop or killed, leaves nothing
// but the log and the files it had finished: the values of the channels it has read stay where
// they are in the input, and no file holds them in between.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "e2e/e2e_run.h"
#include "e2e/expected_outputs.h"
#include "fixtures/record_builder.h"
#include "fixtures/render.h"

namespace tabulex::testing {
namespace {

// Runs tabulex on `input` with the trace level that asks before every channel, answers yes
// twice, and then, at the third question, answers no or kills the program. Returns what it
// wrote.
std::string stop_at_third_channel(const std::string& input, bool kill) {
  int toChild[2];
  int fromChild[2];
  if (pipe(toChild) != 0 || pipe(fromChild) != 0) return "no pipe";
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(toChild[0], 0);
    dup2(fromChild[1], 1);
    dup2(fromChild[1], 2);
    close(toChild[1]);
    close(fromChild[0]);
    execl(TABULEX_EXE, TABULEX_EXE, input.c_str(), "ktest=2", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(toChild[0]);
  close(fromChild[1]);
  std::string output;
  int asked = 0;
  char buffer[4096];
  for (ssize_t got; (got = read(fromChild[0], buffer, sizeof buffer)) > 0;) {
    output.append(buffer, static_cast<size_t>(got));
    for (; asked < 3 &&
           output.find("ichn= " + std::to_string(asked + 1) + ", continue?") != std::string::npos;
         ++asked) {
      if (asked == 2 && kill) {
        ::kill(pid, SIGKILL);
      } else {
        const std::string answer = asked < 2 ? "y\n" : "n\n";
        EXPECT_EQ(write(toChild[1], answer.data(), answer.size()),
                  static_cast<ssize_t>(answer.size()));
      }
    }
  }
  close(toChild[1]);
  close(fromChild[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_EQ(kill ? WIFSIGNALED(status) : WIFEXITED(status) && WEXITSTATUS(status) == 1, true)
      << output;
  return output;
}

TEST(StoppedRun, LeavesNoTemporaryFile) {
  for (int volume : {0, 1, 2}) {
    for (bool kill : {false, true}) {
      SCOPED_TRACE("volume " + std::to_string(volume) + (kill ? ", killed" : ", told to stop"));
      E2eRun run;
      fx::RecordOptions options;
      options.volume = volume;
      options.channels = 3;
      options.npts = {2000};
      if (volume == 0) options.format = "(10i8)";
      fx::write_file("abc.rec", fx::build_record(options));
      const std::string output = stop_at_third_channel("abc.rec", kill);
      const std::string v = std::to_string(volume);
      EXPECT_EQ(run.files(),
                sorted({"Chn001v" + v + ".Hdr", "Chn002v" + v + ".Hdr", "abc.rec", "tabulex.log"}))
          << output;
    }
  }
}

}  // namespace
}  // namespace tabulex::testing
