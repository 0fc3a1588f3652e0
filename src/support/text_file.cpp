#include "support/text_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <new>
#include <vector>

#include "support/stop.h"

namespace tabulex {
namespace {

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

// The flags of the same opens as fopen_mode's.
int open_flags(OpenMode mode) {
  switch (mode) {
    case OpenMode::read:
      return O_RDONLY | O_CLOEXEC;
    case OpenMode::write:
      return O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
    case OpenMode::append:
      return O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC;
    case OpenMode::read_write:
      return O_RDWR | O_CLOEXEC;
  }
  return O_RDONLY | O_CLOEXEC;
}

// New files get what fopen gives them: read and write for all, less the process's umask.
constexpr mode_t kNewFileMode = 0666;

// Write buffers of the usual size are kept for the next file instead of being freed: a run opens
// a file per channel one after another, and memory fresh from the system costs a page fault for
// every page first touched.
class BufferPool {
 public:
  // A buffer of `size` characters that are not cleared first: they are always written before
  // they are read.
  std::unique_ptr<char[]> take(size_t size) {
    std::vector<std::unique_ptr<char[]>>* kept = shelf(size);
    if (kept == nullptr || kept->empty()) return std::make_unique_for_overwrite<char[]>(size);
    std::unique_ptr<char[]> buffer = std::move(kept->back());
    kept->pop_back();
    return buffer;
  }
  void give(std::unique_ptr<char[]> buffer, size_t size) {
    std::vector<std::unique_ptr<char[]>>* kept = shelf(size);
    if (buffer != nullptr && kept != nullptr && kept->size() < kKept) {
      kept->push_back(std::move(buffer));
    }
  }

 private:
  static constexpr size_t kKept = 8;
  std::vector<std::unique_ptr<char[]>>* shelf(size_t size) {
    if (size == TextFile::kWriteChunk) return &writes_;
    return nullptr;
  }
  std::vector<std::unique_ptr<char[]>> writes_;
};

BufferPool& buffer_pool() {
  thread_local BufferPool pool;
  return pool;
}

// The LFs and CRs in [p, p + size), counted in pieces whose counts fit a byte (a multiple of
// 16), which lets the compiler compare many characters at once.
struct LineEnds {
  size_t lfs = 0;
  size_t crs = 0;
};

LineEnds count_line_ends(const char* p, size_t size) {
  constexpr size_t kPiece = 240;
  LineEnds total;
  while (size > 0) {
    const size_t piece = std::min(size, kPiece);
    unsigned char lfs = 0;
    unsigned char crs = 0;
    for (size_t i = 0; i < piece; ++i) {
      lfs += p[i] == '\n' ? 1 : 0;
      crs += p[i] == '\r' ? 1 : 0;
    }
    total.lfs += lfs;
    total.crs += crs;
    p += piece;
    size -= piece;
  }
  return total;
}

}  // namespace

std::unique_ptr<TextFile> TextFile::open(const std::filesystem::path& path, OpenMode mode,
                                         int& status) {
  return open_at(AT_FDCWD, path, mode, status);
}

std::unique_ptr<TextFile> TextFile::open_at(int dirFd, const std::filesystem::path& path,
                                            OpenMode mode, int& status) {
  // A directory opens for reading (and only fails at the first read); every other mode is
  // refused by the system itself, with the same error number.
  struct stat st;
  if (mode == OpenMode::read && ::fstatat(dirFd, path.c_str(), &st, 0) == 0 &&
      S_ISDIR(st.st_mode)) {
    status = EISDIR;
    return nullptr;
  }
  errno = 0;
  const char* streamMode = fopen_mode(mode);
  int fd = ::openat(dirFd, path.c_str(), open_flags(mode), kNewFileMode);
  if (fd < 0 && mode == OpenMode::read_write && errno == ENOENT) {
    fd = ::openat(dirFd, path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, kNewFileMode);
    streamMode = "w+b";
  }
  std::FILE* file = fd < 0 ? nullptr : ::fdopen(fd, streamMode);
  if (file == nullptr) {
    status = errno != 0 ? errno : EIO;
    if (fd >= 0) ::close(fd);
    return nullptr;
  }
  std::setvbuf(file, nullptr, _IONBF, 0);  // our own buffers do the buffering
  status = 0;
  std::unique_ptr<TextFile> text(new TextFile(file, path, mode));
  if (mode == OpenMode::read && !text->open_gzip_if_compressed()) {
    status = errno != 0 ? errno : EIO;
    return nullptr;
  }
  // A file that cannot be mapped is read piece by piece instead, and kept as it is read.
  if (mode == OpenMode::read && text->gzip_ == nullptr) text->map_whole_file();
  return text;
}

std::unique_ptr<TextFile> TextFile::on_stream(std::FILE* file, std::filesystem::path path,
                                              OpenMode mode) {
  return std::unique_ptr<TextFile>(new TextFile(file, std::move(path), mode));
}

namespace {
// A gzip stream begins with these two bytes.
constexpr unsigned char kGzipMagic[2] = {0x1f, 0x8b};
// zlib reads the compressed file in pieces of this size.
constexpr unsigned kGzipBuffer = 128 * 1024;
}  // namespace

// Looks at the first two bytes and goes back to the start. A compressed file is handed to zlib
// on a descriptor of its own. False when the file cannot be read from its start again.
bool TextFile::open_gzip_if_compressed() {
  unsigned char magic[2] = {0, 0};
  const size_t got = std::fread(magic, 1, 2, file_);
  if (std::fseek(file_, 0, SEEK_SET) != 0) return got == 0;
  std::clearerr(file_);
  if (got != 2 || magic[0] != kGzipMagic[0] || magic[1] != kGzipMagic[1]) return true;
  const int fd = dup(fileno(file_));
  gzFile gz = fd < 0 ? nullptr : gzdopen(fd, "rb");
  if (gz == nullptr) {
    if (fd >= 0) ::close(fd);
    return false;
  }
  gzbuffer(gz, kGzipBuffer);
  gzip_ = gz;
  return true;
}

TextFile::TextFile(std::FILE* file, std::filesystem::path path, OpenMode mode)
    : file_(file), path_(std::move(path)), mode_(mode) {}

TextFile::~TextFile() { close(); }

// Maps a plain regular file whole: its lines are then read in place, and every part of it stays
// at hand. False (and nothing changed) for any other file, or when the system refuses.
bool TextFile::map_whole_file() {
  struct stat st;
  if (::fstat(fileno(file_), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) return false;
  const size_t size = static_cast<size_t>(st.st_size);
  void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fileno(file_), 0);
  if (map == MAP_FAILED) return false;
  ::madvise(map, size, MADV_SEQUENTIAL);
  data_ = static_cast<char*>(map);
  read_capacity_ = read_end_ = size;
  mapped_ = at_eof_ = true;
  if (size >= kReadAheadFrom) {
    aheadTo_ = kReadAhead;
    ahead_ = std::thread([this] { read_ahead(); });
  }
  return true;
}

// Brings the pages of the mapped file into memory in pieces, up to aheadTo_, until the end.
void TextFile::read_ahead() {
#if defined(MADV_POPULATE_READ)
  constexpr int kPopulate = MADV_POPULATE_READ;
#else
  constexpr int kPopulate = 22;  // as the kernel headers have it since Linux 5.14
#endif
  constexpr size_t kPiece = 256 * 1024;
  static const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  size_t done = 0;
  while (done < read_end_ && !aheadStop_) {
    const size_t to = aheadTo_.load();
    // Pages the reader has passed are not brought in.
    if (to > kReadAhead) done = std::max(done, (to - kReadAhead) / page * page);
    if (done >= to) {
      aheadTo_.wait(to);
      continue;
    }
    // Pieces begin on a page, as the system wants them.
    size_t end = std::min({done + kPiece, to, read_end_});
    if (end < read_end_) end = end / page * page;
    if (end <= done) {
      aheadTo_.wait(to);
      continue;
    }
    if (::madvise(data_ + done, end - done, kPopulate) != 0) {
      // An older kernel: each page is touched instead.
      for (size_t at = done; at < end; at += page) {
        (void)*static_cast<volatile const char*>(data_ + at);
      }
    }
    done = end;
  }
}

void TextFile::stop_reading_ahead() {
  if (!ahead_.joinable()) return;
  aheadStop_ = true;
  aheadTo_ = SIZE_MAX;
  aheadTo_.notify_one();
  ahead_.join();
}

// Room for `n` more characters after what is kept: memory mapped for the data, moved (not
// copied) to a larger place as it grows.
bool TextFile::make_read_room(size_t n) {
  if (read_end_ + n <= read_capacity_) return true;
  const size_t capacity = std::max(2 * read_capacity_, read_end_ + n);
  void* grown = data_ == nullptr ? ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE,
                                          MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                                 : ::mremap(data_, read_capacity_, capacity, MREMAP_MAYMOVE);
  if (grown == MAP_FAILED) return false;
  data_ = static_cast<char*>(grown);
  read_capacity_ = capacity;
  return true;
}

void TextFile::release(size_t from, size_t to) {
  if (!mapped_ || to > read_end_ || from >= to) return;
  static const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  const size_t first = (from + page - 1) / page * page;
  const size_t end = to / page * page;
  if (end > first) ::madvise(data_ + first, end - first, MADV_DONTNEED);
  if (to > released_) released_ = to;
}

void TextFile::release(std::span<const std::pair<size_t, size_t>> stretches) const {
  if (!mapped_) return;
  static const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  std::vector<iovec> pages;
  for (const auto& [from, to] : stretches) {
    if (to > read_end_ || from >= to) continue;
    const size_t first = (from + page - 1) / page * page;
    const size_t end = to / page * page;
    if (end > first) pages.push_back(iovec{data_ + first, end - first});
  }
#if defined(SYS_process_madvise)
  // The process itself, as a recent Linux names it to process_madvise; an older system refuses
  // the call (or this advice through it), and each stretch is then given back by itself.
  constexpr int kPidfdSelf = -10000;
  size_t bytes = 0;
  for (const iovec& stretch : pages) bytes += stretch.iov_len;
  if (pages.size() > 1 && pages.size() <= IOV_MAX &&
      ::syscall(SYS_process_madvise, kPidfdSelf, pages.data(), pages.size(), MADV_DONTNEED, 0) ==
          static_cast<long>(bytes)) {
    return;
  }
#endif
  for (const iovec& stretch : pages) ::madvise(stretch.iov_base, stretch.iov_len, MADV_DONTNEED);
}

void TextFile::release_behind() {
  release(released_, read_pos_);
  if (ahead_.joinable()) {
    aheadTo_ = read_pos_ + kReadAhead;
    aheadTo_.notify_one();
  }
}

void TextFile::release_read_data() {
  stop_reading_ahead();
  if (data_ != nullptr) ::munmap(data_, read_capacity_);
  data_ = nullptr;
  read_capacity_ = read_pos_ = read_end_ = released_ = 0;
  mapped_ = false;
}

// Reads the next piece of a file that is not mapped after what is kept. Returns false when
// nothing more could be read.
bool TextFile::fill() {
  if (mapped_ || at_eof_ || read_failed_ || file_ == nullptr) return false;
  if (write_size_ > 0 && !flush()) return false;
  if (!make_read_room(kReadChunk)) throw std::bad_alloc();
  const size_t want = kReadChunk;
  if (gzip_ != nullptr) {
    const size_t got = read_gzip(data_ + read_end_, want);
    read_end_ += got;
    if (got == 0) at_eof_ = true;
    return got > 0;
  }
  const size_t got = std::fread(data_ + read_end_, 1, want, file_);
  read_end_ += got;
  if (got < want) {
    if (std::ferror(file_))
      read_failed_ = true;
    else
      at_eof_ = true;
  }
  return got > 0;
}

bool TextFile::rewind() {
  if (file_ == nullptr || mode_ != OpenMode::read) return false;
  read_pos_ = 0;  // everything read is still kept
  return true;
}

// What zlib gives; 0 at the end of the last member. A damaged or truncated stream ends the run
// once the data before the damage has been read.
size_t TextFile::read_gzip(char* into, size_t want) {
  gzFile gz = static_cast<gzFile>(gzip_);
  const int got = gzread(gz, into, static_cast<unsigned>(std::min<size_t>(want, 1u << 30)));
  int error = Z_OK;
  const char* words = gzerror(gz, &error);
  if (got > 0) return static_cast<size_t>(got);
  if (got == 0 && error == Z_OK) return 0;
  std::string why = error == Z_ERRNO ? std::strerror(errno) : words != nullptr ? words : "";
  // zlib puts the stream's name first ("<fd:5>: "); the message names the file instead.
  if (why.starts_with("<fd:") && why.find(": ") != std::string::npos) {
    why.erase(0, why.find(": ") + 2);
  }
  throw Stop::failure("*Damaged or truncated gzip data in file " + path_.string() + " (" + why +
                      "); Stop");
}

ReadStatus TextFile::peek(std::string_view& ahead) {
  if (read_pos_ == read_end_) fill();
  ahead = std::string_view(data_ + read_pos_, read_end_ - read_pos_);
  if (!ahead.empty()) return ReadStatus::ok;
  return read_failed_ ? ReadStatus::error : ReadStatus::end_of_file;
}

ReadStatus TextFile::read_line_slow(std::string_view& line) {
  for (;;) {
    const char* begin = data_ + read_pos_;
    if (find_lf(begin, data_ + read_end_) != nullptr) return read_line(line);
    if (!fill()) {
      if (read_failed_) return ReadStatus::error;
      if (read_pos_ == read_end_) return ReadStatus::end_of_file;
      // The last line of a file that does not end in LF.
      begin = data_ + read_pos_;
      size_t length = read_end_ - read_pos_;
      read_pos_ = read_end_;
      ++lines_read_;
      if (length > 0 && begin[length - 1] == '\r') --length;
      line = std::string_view(begin, length);
      return ReadStatus::ok;
    }
  }
}

size_t TextFile::read_equal_lines(size_t most, std::string_view& text, size_t& length) {
  const char* const begin = data_ + read_pos_;
  const char* const end = data_ + read_end_;
  const char* const lf = find_lf(begin, end);
  if (lf == nullptr || most == 0) return 0;
  length = static_cast<size_t>(lf - begin) + 1;
  size_t n = std::min(most, static_cast<size_t>(end - begin) / length);
  // The run holds as many LFs as lines, and each line ends in one: then each line is whole. A
  // line that ends in CR LF has a shorter text: it is not one of the run.
  const LineEnds ends = count_line_ends(begin, n * length);
  bool whole = ends.lfs == n;
  const char* lineEnd = begin + length - 1;
  for (size_t k = 0; k < n; ++k, lineEnd += length) whole &= *lineEnd == '\n';
  if (!whole || ends.crs > 0) {  // something else on the way: the lines one at a time
    size_t k = 0;
    for (; k < n; ++k) {
      lineEnd = begin + (k + 1) * length - 1;
      if (find_lf(begin + k * length, end) != lineEnd || (length >= 2 && lineEnd[-1] == '\r')) {
        break;
      }
    }
    n = k;
  }
  read_pos_ += n * length;
  lines_read_ += n;
  text = std::string_view(begin, n * length);
  return n;
}

ReadStatus TextFile::read_line(std::string& line) {
  std::string_view view;
  const ReadStatus status = read_line(view);
  if (status == ReadStatus::ok)
    line.assign(view);
  else
    line.clear();
  return status;
}

char* TextFile::make_write_space(size_t n) {
  if (write_failed_ || file_ == nullptr || mode_ == OpenMode::read) return nullptr;
  if (write_size_ + n > write_capacity_ && write_size_ > 0 && !flush()) return nullptr;
  if (write_buffer_ == nullptr || n > write_capacity_) {
    buffer_pool().give(std::move(write_buffer_), write_capacity_);
    write_capacity_ = std::max(n, kWriteChunk);
    write_buffer_ = buffer_pool().take(write_capacity_);
  }
  return write_buffer_.get() + write_size_;
}

bool TextFile::write(std::string_view text) {
  char* space = write_space(text.size());
  if (space == nullptr) return false;
  if (!text.empty()) std::memcpy(space, text.data(), text.size());
  return commit(text.size());
}

bool TextFile::write_line(std::string_view text) {
  char* space = write_space(text.size() + 1);
  if (space == nullptr) return false;
  if (!text.empty()) std::memcpy(space, text.data(), text.size());
  space[text.size()] = '\n';
  return commit(text.size() + 1);
}

bool TextFile::flush() {
  if (write_failed_ || file_ == nullptr) return false;
  if (write_size_ == 0) return true;
  const size_t put = std::fwrite(write_buffer_.get(), 1, write_size_, file_);
  if (put != write_size_) write_failed_ = true;
  write_size_ = 0;
  return !write_failed_;
}

bool TextFile::write_direct(std::string_view text) {
  if (!flush() || mode_ == OpenMode::read) return false;
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) write_failed_ = true;
  return !write_failed_;
}

bool TextFile::close() {
  if (file_ == nullptr) return !write_failed_;
  bool ok = writable() ? flush() : true;
  if (gzip_ != nullptr) {
    gzclose_r(static_cast<gzFile>(gzip_));
    gzip_ = nullptr;
  }
  if (std::fclose(file_) != 0 && writable()) ok = false;
  file_ = nullptr;
  if (!ok) write_failed_ = true;
  release_read_data();
  buffer_pool().give(std::move(write_buffer_), write_capacity_);
  write_capacity_ = write_size_ = 0;
  return ok;
}

}  // namespace tabulex
