#include "support/text_file.h"

#include <cerrno>
#include <cstring>

namespace tabulex {
namespace {

// Large buffers keep system calls rare: a staged section of 99,999 values is a few MB.
constexpr size_t kReadChunk = 64 * 1024;
constexpr size_t kWriteChunk = 256 * 1024;

const char* fopen_mode(OpenMode mode) {
  switch (mode) {
    case OpenMode::read:
      return "rb";
    case OpenMode::write:
      return "wb";
    case OpenMode::append:
      return "ab";
    case OpenMode::read_write:
      return "r+b";
  }
  return "rb";
}

}  // namespace

std::unique_ptr<TextFile> TextFile::open(const std::filesystem::path& path, OpenMode mode,
                                         int& status) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    status = EISDIR;
    return nullptr;
  }
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), fopen_mode(mode));
  if (file == nullptr && mode == OpenMode::read_write && errno == ENOENT) {
    file = std::fopen(path.c_str(), "w+b");
  }
  if (file == nullptr) {
    status = errno != 0 ? errno : EIO;
    return nullptr;
  }
  std::setvbuf(file, nullptr, _IONBF, 0);  // our own buffers do the buffering
  status = 0;
  return std::unique_ptr<TextFile>(new TextFile(file, path, mode));
}

TextFile::TextFile(std::FILE* file, std::filesystem::path path, OpenMode mode)
    : file_(file), path_(std::move(path)), mode_(mode) {}

TextFile::~TextFile() { close(); }

bool TextFile::fill() {
  if (at_eof_ || read_failed_ || file_ == nullptr) return false;
  if (!write_buffer_.empty() && !flush()) return false;
  read_buffer_.erase(0, read_pos_);
  read_pos_ = 0;
  size_t old_size = read_buffer_.size();
  read_buffer_.resize(old_size + kReadChunk);
  size_t got = std::fread(read_buffer_.data() + old_size, 1, kReadChunk, file_);
  read_buffer_.resize(old_size + got);
  if (got < kReadChunk) {
    if (std::ferror(file_)) read_failed_ = true;
    else at_eof_ = true;
  }
  return got > 0;
}

ReadStatus TextFile::read_line(std::string& line) {
  line.clear();
  for (;;) {
    const char* begin = read_buffer_.data() + read_pos_;
    size_t available = read_buffer_.size() - read_pos_;
    const void* lf = std::memchr(begin, '\n', available);
    if (lf != nullptr) {
      size_t length = static_cast<const char*>(lf) - begin;
      read_pos_ += length + 1;
      if (length > 0 && begin[length - 1] == '\r') --length;
      line.assign(begin, length);
      return ReadStatus::ok;
    }
    if (!fill()) {
      if (read_failed_) return ReadStatus::error;
      if (read_pos_ == read_buffer_.size()) return ReadStatus::end_of_file;
      // The last line of a file that does not end in LF.
      begin = read_buffer_.data() + read_pos_;
      size_t length = read_buffer_.size() - read_pos_;
      read_pos_ = read_buffer_.size();
      if (length > 0 && begin[length - 1] == '\r') --length;
      line.assign(begin, length);
      return ReadStatus::ok;
    }
  }
}

bool TextFile::write(std::string_view text) {
  if (write_failed_ || file_ == nullptr || mode_ == OpenMode::read) return false;
  write_buffer_.append(text);
  if (write_buffer_.size() >= kWriteChunk) return flush();
  return true;
}

bool TextFile::write_line(std::string_view text) {
  if (!write(text)) return false;
  write_buffer_.push_back('\n');
  return !write_failed_;
}

bool TextFile::flush() {
  if (write_failed_ || file_ == nullptr) return false;
  if (write_buffer_.empty()) return true;
  size_t put = std::fwrite(write_buffer_.data(), 1, write_buffer_.size(), file_);
  if (put != write_buffer_.size()) write_failed_ = true;
  write_buffer_.clear();
  return !write_failed_;
}

bool TextFile::close() {
  if (file_ == nullptr) return !write_failed_;
  bool ok = writable() ? flush() : true;
  if (std::fclose(file_) != 0 && writable()) ok = false;
  file_ = nullptr;
  if (!ok) write_failed_ = true;
  return ok;
}

}  // namespace tabulex
