#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace tabulex {

enum class OpenMode { read, write, append, read_write };

enum class ReadStatus { ok, end_of_file, error };

// A buffered text file of lines. A line ends at LF, with or without a CR before it; the last
// line may lack its LF. Writes are buffered; a failure shows in the result of write_line, flush
// or close, never silently.
class TextFile {
 public:
  // Opens the file; on failure returns null and sets `status` to the system's error number.
  static std::unique_ptr<TextFile> open(const std::filesystem::path& path, OpenMode mode,
                                        int& status);
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  // Reads the next line without its line end into `line`.
  ReadStatus read_line(std::string& line);
  // Writes the text followed by LF. Returns false once any write to this file has failed.
  bool write_line(std::string_view text);
  bool write(std::string_view text);
  bool flush();
  // Flushes and closes. Returns false when anything written could not be stored.
  bool close();

  const std::filesystem::path& path() const { return path_; }
  bool writable() const { return mode_ != OpenMode::read; }

  // Makes every later write of this file fail, as a full disk would; for tests of write errors.
  void inject_write_fault() { write_failed_ = true; }

 private:
  TextFile(std::FILE* file, std::filesystem::path path, OpenMode mode);
  bool fill();

  std::FILE* file_;
  std::filesystem::path path_;
  OpenMode mode_;
  std::string read_buffer_;
  size_t read_pos_ = 0;
  bool at_eof_ = false;
  bool read_failed_ = false;
  std::string write_buffer_;
  bool write_failed_ = false;
};

}  // namespace tabulex
