#pragma once

#include <atomic>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

namespace tabulex {

enum class OpenMode { read, write, append, read_write };

enum class ReadStatus { ok, end_of_file, error };

// A buffered text file of lines. A line ends at LF, with or without a CR before it; the last
// line may lack its LF. Writes are buffered; a failure shows in the result of write_line, flush
// or close, never silently.
class TextFile {
 public:
  // Reads go to the system in pieces of this size (a file that cannot be mapped).
  static constexpr size_t kReadChunk = 32 * 1024;
  // A mapped file's pages are given back once the lines read have gone this far past them.
  static constexpr size_t kReleaseBehind = 1024 * 1024;
  // A mapped file of at least kReadAheadFrom characters has its pages brought in by a helper
  // thread up to this far ahead of the lines read, so that reading them waits for no page.
  static constexpr size_t kReadAhead = 4 * 1024 * 1024;
  static constexpr size_t kReadAheadFrom = 16 * 1024 * 1024;
  // Writes are handed to the system once this much has gathered.
  static constexpr size_t kWriteChunk = 256 * 1024;

  // Opens the file; on failure returns null and sets `status` to the system's error number. A
  // file opened for reading that is a gzip stream (known by its first two bytes, 1f 8b; one
  // member or several, as gzip writes them) reads as the data it holds. A damaged or truncated
  // stream ends the run (Stop) when the read comes to the damage.
  // Whatever a file opened for reading has handed out stays in place until it is closed, so a
  // reader may come back to any part of it (data()): a plain file is mapped into memory whole,
  // and the data of any other (a gzip stream, a pipe) is kept in memory as it is read.
  static std::unique_ptr<TextFile> open(const std::filesystem::path& path, OpenMode mode,
                                        int& status);
  // The same for `path` relative to the directory open on `dirFd` (AT_FDCWD: the current one).
  static std::unique_ptr<TextFile> open_at(int dirFd, const std::filesystem::path& path,
                                           OpenMode mode, int& status);
  // A stream already open (unbuffered; the TextFile closes it) under the name `path`, which
  // its messages show. No gzip stream is looked for.
  static std::unique_ptr<TextFile> on_stream(std::FILE* file, std::filesystem::path path,
                                             OpenMode mode);
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  // Reads the next line without its line end into `line`.
  ReadStatus read_line(std::string& line);
  // The same without a copy: `line` shows the file's buffer and stays valid until the next
  // read or write of this file.
  ReadStatus read_line(std::string_view& line) {
    const char* begin = data_ + read_pos_;
    const char* lf = find_lf(begin, data_ + read_end_);
    if (lf == nullptr) return read_line_slow(line);
    size_t length = static_cast<size_t>(lf - begin);
    read_pos_ += length + 1;
    ++lines_read_;
    if (mapped_ && read_pos_ >= released_ + kReleaseBehind) release_behind();
    if (length > 0 && begin[length - 1] == '\r') --length;
    line = std::string_view(begin, length);
    return ReadStatus::ok;
  }

  // The next line when the data read so far shows it as exactly `length` characters followed by
  // LF: a view of those characters. The caller must find no LF among them before it takes the
  // line with take_line (the view is not searched). False otherwise; nothing is read.
  bool peek_line_of(size_t length, std::string_view& line) const {
    if (read_end_ - read_pos_ <= length || data_[read_pos_ + length] != '\n') return false;
    line = std::string_view(data_ + read_pos_, length);
    return true;
  }
  // Takes the line that peek_line_of showed with this `length`, as read_line would.
  void take_line(size_t length) { take_lines(1, length); }
  // Takes `n` such lines one after another, which the caller has found so in data().
  void take_lines(size_t n, size_t length) {
    read_pos_ += n * (length + 1);
    lines_read_ += n;
    if (mapped_ && read_pos_ >= released_ + kReleaseBehind) release_behind();
  }

  // Shows what is read ahead but not yet handed out, reading a piece of the file (at most
  // kReadChunk characters, decompressed) when nothing is: a look at the start of a file that
  // reads no further, however long its first line. end_of_file when the file holds nothing more.
  ReadStatus peek(std::string_view& ahead);

  // Reads, from what is already buffered, up to `most` consecutive lines that all have the
  // length of the first, LF included, and end in LF without a CR before it: for a file of values
  // of one width, line after line, at a fraction of the cost of a read_line each. Returns their
  // number (0 when no such line is buffered: read_line then reads on); `text` spans them and
  // `length` is the length of each. `text` stays valid until the next read or write.
  size_t read_equal_lines(size_t most, std::string_view& text, size_t& length);

  // Writes the text followed by LF. Returns false once any write to this file has failed.
  bool write_line(std::string_view text);
  bool write(std::string_view text);
  // Room for `n` characters at the end of the write buffer, which is written out first when
  // it has no room left: fill them, then count them in with commit(n). So text can be built in
  // place, a block at a time. Null once any write to this file has failed.
  char* write_space(size_t n) {
    if (write_size_ + n <= write_capacity_ && write_buffer_ != nullptr && !write_failed_) {
      return write_buffer_.get() + write_size_;
    }
    return make_write_space(n);
  }
  // Counts in `n` characters filled after write_space; they are written out once a chunk has
  // gathered.
  bool commit(size_t n) {
    write_size_ += n;
    return write_size_ < kWriteChunk || flush();
  }
  bool flush();
  // Writes `text` after what is buffered, straight from where it is, without a copy into the
  // buffer: for large blocks built elsewhere. False once any write to this file has failed.
  bool write_direct(std::string_view text);
  // Goes back to the first line of a file opened for reading; false when the file cannot.
  bool rewind();
  // Flushes and closes. Returns false when anything written could not be stored.
  bool close();

  // The reader is done with [from, to) of the data for now: a mapped file gives back the memory
  // of the whole pages in it, which are read again from the file if they are looked at again.
  // Nothing changes for any other file, whose data is kept as its only copy.
  void release(size_t from, size_t to);
  // The same for several stretches at once, given as (from, to) pairs: one call to the system
  // where it takes them together, which spares the other threads a flush of their page tables
  // for each stretch. The reader's own place is left alone, so that several threads may give
  // back stretches of one file at once.
  void release(std::span<const std::pair<size_t, size_t>> stretches) const;

  // Where the next line begins, counted in characters of the file's data from its start.
  size_t offset() const { return read_pos_; }
  // The file's data read so far, from its start: everything once a read met the end. It stays
  // valid until the next read (which may move it) or the close.
  std::string_view data() const { return std::string_view(data_, read_end_); }

  const std::filesystem::path& path() const { return path_; }
  // Lines handed out so far: the number of the line last read, counted from 1.
  size_t lines_read() const { return lines_read_; }
  bool writable() const { return mode_ != OpenMode::read; }

 private:
  // The first LF in [p, end), or null. Most lines are short (a staged value is one line), so the
  // first words are searched here, 8 characters at a time, before handing over to memchr.
  static const char* find_lf(const char* p, const char* end) {
    if constexpr (std::endian::native == std::endian::little) {
      constexpr uint64_t kOnes = 0x0101010101010101;
      constexpr uint64_t kHighs = 0x8080808080808080;
      constexpr int kWordsHere = 4;
      for (int i = 0; i < kWordsHere && end - p >= 8; ++i, p += 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        const uint64_t x = word ^ (kOnes * '\n');  // a zero byte where the LF is
        // The lowest byte flagged is the first zero byte (flags above it may be false).
        const uint64_t zero = (x - kOnes) & ~x & kHighs;
        if (zero != 0) return p + std::countr_zero(zero) / 8;
      }
    }
    if (p >= end) return nullptr;
    return static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
  }

  TextFile(std::FILE* file, std::filesystem::path path, OpenMode mode);
  bool fill();
  bool map_whole_file();
  void read_ahead();
  void release_behind();
  void stop_reading_ahead();
  bool make_read_room(size_t n);
  void release_read_data();
  ReadStatus read_line_slow(std::string_view& line);
  char* make_write_space(size_t n);

  // Reads a gzip stream, when the file begins with its magic bytes; null for a plain file.
  bool open_gzip_if_compressed();
  size_t read_gzip(char* into, size_t want);

  std::FILE* file_;
  void* gzip_ = nullptr;  // the zlib stream (gzFile) a compressed file is read through
  std::filesystem::path path_;
  OpenMode mode_;
  // The data read: [0, read_end_), of which [read_pos_, read_end_) is not yet handed out. It is
  // the file itself mapped (mapped_), or memory of read_capacity_ characters mapped for it.
  char* data_ = nullptr;
  size_t read_capacity_ = 0;
  bool mapped_ = false;
  size_t released_ = 0;             // of a mapped file: lines read before this have been released
  std::thread ahead_;               // brings in a large mapped file's pages ahead of the reader
  std::atomic<size_t> aheadTo_{0};  // up to where
  std::atomic<bool> aheadStop_{false};
  size_t read_pos_ = 0;
  size_t read_end_ = 0;
  bool at_eof_ = false;
  bool read_failed_ = false;
  size_t lines_read_ = 0;
  // Write buffer: [0, write_size_) waits to be written.
  std::unique_ptr<char[]> write_buffer_;
  size_t write_capacity_ = 0;
  size_t write_size_ = 0;
  bool write_failed_ = false;
};

}  // namespace tabulex
