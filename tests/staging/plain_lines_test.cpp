#include "staging/plain_lines.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

namespace tabulex {
namespace {

// The count line by line with line_shape, as the staging took it before lines were counted in
// runs.
size_t count_one_by_one(const std::string& text, size_t most, const FieldGrid& grid,
                        bool needPoint) {
  const size_t length = grid.span + 1;
  size_t n = 0;
  for (; n < most && (n + 1) * length <= text.size(); ++n) {
    const std::string_view line(text.data() + n * length, grid.span);
    if (text[n * length + grid.span] != '\n') break;
    const LineShape shape = line_shape(line, grid);
    if (!shape.simple) break;
    if (needPoint) {
      bool points = true;
      for (size_t at = 0; at < grid.span; at += grid.width) {
        points &= line.substr(at, grid.width).find('.') != std::string_view::npos;
      }
      if (!points) break;
    }
  }
  return n;
}

// Sections of every width and count that fit the line masks, mostly plain numbers, with now and
// then a character no number has, a point missing, a second point, a line end moved, and sections
// that end in the middle of a line: the count is the one line_shape gives line by line.
TEST(PlainLines, CountIsTheFirstLineThatIsNotPlainWhateverTheRegistersHold) {
  std::mt19937 random(32);
  const std::string odd = "x.. -+E\n\r";
  for (int trial = 0; trial < 3000; ++trial) {
    const size_t width = 1 + random() % 20;
    const size_t nFields = 1 + random() % (kLineShapeColumns / width);
    const FieldGrid grid = field_grid(nFields, width);
    const size_t lines = 1 + random() % 12;
    std::string text;
    for (size_t l = 0; l < lines; ++l) {
      for (size_t k = 0; k < nFields; ++k) {
        std::string field = std::to_string(random() % 100000);
        if (width > 2 && random() % 2 == 0) field.insert(field.size() - 1, ".");
        if (random() % 3 == 0) field.insert(0, "-");
        field = field.substr(field.size() > width ? field.size() - width : 0);
        text += std::string(width - field.size(), ' ') + field;
      }
      text += '\n';
    }
    for (int damage = static_cast<int>(random() % 3); damage > 0; --damage) {
      text[random() % text.size()] = odd[random() % odd.size()];
    }
    const size_t size = random() % 4 == 0 ? random() % (text.size() + 1) : text.size();
    const std::string shown = text.substr(0, size);
    for (bool needPoint : {false, true}) {
      const size_t most = random() % (lines + 2);
      EXPECT_EQ(count_plain_lines(shown.data(), shown.size(), most, grid, needPoint),
                count_one_by_one(shown, most, grid, needPoint))
          << width << " x " << nFields << "\n"
          << shown;
    }
  }
}

}  // namespace
}  // namespace tabulex
