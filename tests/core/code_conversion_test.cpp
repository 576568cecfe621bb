#include "core/code_conversion.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace ks::test {
namespace {

std::optional<std::vector<int>> codesOf(std::string_view text) {
  auto s = convertCodes(text);
  if (!s) return std::nullopt;
  std::vector<int> out;
  for (char c : *s) out.push_back(static_cast<unsigned char>(c));
  return out;
}

TEST(CodeConversion, PiecesNumbersAndRounding) {
  using Codes = std::optional<std::vector<int>>;
  const Codes refused = std::nullopt;
  struct Case {
    const char* text;
    Codes codes;
  } cases[] = {
      {"", std::vector<int>{}},
      {"27 15", std::vector<int>{27, 15}},
      {"27  15", std::vector<int>{27, 0, 15}},  // every blank starts a piece
      {"27 ", std::vector<int>{27, 0}},         // a trailing blank gives an empty last piece
      {" 27", std::vector<int>{0, 27}},
      {"27.6", std::vector<int>{28}},
      {"1E1", std::vector<int>{10}},
      {"1D2", std::vector<int>{100}},
      {"2.5E1", std::vector<int>{25}},
      {"1E", std::vector<int>{1}},
      {".5", std::vector<int>{0}},
      {"ESC", std::vector<int>{0}},
      {"1B", std::vector<int>{1}},
      {"+27", std::vector<int>{27}},
      {"-0", std::vector<int>{0}},
      {"-0.4", std::vector<int>{0}},
      {"12.5", std::vector<int>{12}},  // a half goes to the even neighbour
      {"13.5", std::vector<int>{14}},
      {"254.5", std::vector<int>{254}},
      {"12.50000001", std::vector<int>{12}},  // held in single precision: exactly 12.5
      {"0 26 34 255", std::vector<int>{0, 26, 34, 255}},
      {"27\t15", std::vector<int>{27}},  // a tab does not start a piece
      // A value that is not a byte refuses the whole line.
      {"300", refused},
      {"-1", refused},
      {"256", refused},
      {"255.5", refused},
      {"-0.6", refused},
      {"1E999", refused},
      {"27 300 15", refused},
  };
  for (const Case& c : cases) EXPECT_EQ(codesOf(c.text), c.codes) << '"' << c.text << '"';
}

TEST(CodeConversion, AnyNumberOfPieces) {
  std::string text;
  std::vector<int> want;
  for (int i = 1; i <= 40; ++i) {
    text += (i > 1 ? " " : "") + std::to_string(i);
    want.push_back(i);
  }
  EXPECT_EQ(codesOf(text), want);
}

}  // namespace
}  // namespace ks::test
