/*
 * Gives a test a new empty working directory and reads or writes whole files byte for byte. The
 * constructor notes the old directory before switching, and the destructor goes back there before
 * deleting the new one. The current directory belongs to the whole process, so nested objects must
 * end in reverse order.
 */
#include "test_support/scratch_dir.h"

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace tabulex::testing {

ScratchDir::ScratchDir() : previous_(std::filesystem::current_path()) {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto candidate = std::filesystem::temp_directory_path() /
                     ("tabulex-test-" + std::to_string(random()) + std::to_string(attempt));
    // False means the name already exists: that directory is left alone and another name is drawn.
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate;
      std::filesystem::current_path(path_);
      return;
    }
  }
  throw std::runtime_error("no scratch directory");
}

ScratchDir::~ScratchDir() {
  // The error_code overloads report failure without throwing a filesystem_error out of the
  // destructor.
  std::error_code ec;
  std::filesystem::current_path(previous_, ec);
  std::filesystem::remove_all(path_, ec);
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void write_file(const std::filesystem::path& path, const std::string& contents) {
  std::ofstream out(path, std::ios::binary);
  out << contents;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace tabulex::testing
