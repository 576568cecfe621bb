#include "core/record.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <utility>

namespace ks {

namespace {
constexpr char kEof = 26;
bool isSpaceOrTab(char c) { return c == ' ' || c == '\t'; }
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

RecordReader::RecordReader(std::string_view data) : data_(data) {
  // Everything from the first byte 26 on is beyond the end of the file.
  if (auto eof = data_.find(kEof); eof != std::string_view::npos) data_ = data_.substr(0, eof);
}

void RecordReader::skipLeading() {
  while (!atEof() && (isSpaceOrTab(data_[pos_]) || isLineEnd(data_[pos_]))) ++pos_;
}

// After an item: blanks, then one comma or one line end (CR LF counts as one).
void RecordReader::skipSeparator() {
  while (!atEof() && isSpaceOrTab(data_[pos_])) ++pos_;
  if (atEof()) return;
  if (data_[pos_] == ',') {
    ++pos_;
  } else if (data_[pos_] == '\r') {
    ++pos_;
    if (!atEof() && data_[pos_] == '\n') ++pos_;
  } else if (data_[pos_] == '\n') {
    ++pos_;
  }
}

bool RecordReader::atEnd() {
  skipLeading();
  return atEof();
}

std::optional<std::string> RecordReader::readText() {
  auto item = readTextItem();
  if (!item) return std::nullopt;
  return std::move(item->text);
}

std::optional<RecordReader::TextItem> RecordReader::readTextItem() {
  skipLeading();
  if (atEof()) return std::nullopt;
  TextItem item;
  std::string& out = item.text;
  item.quoted = data_[pos_] == '"';
  lastTextClosed_ = true;
  if (item.quoted) {
    ++pos_;
    while (!atEof() && data_[pos_] != '"') {
      if (data_[pos_] != '\0') out += data_[pos_];
      ++pos_;
    }
    lastTextClosed_ = !atEof();
    if (!atEof()) ++pos_;  // the closing quote
    // Anything between the closing quote and the separator is not part of the text.
    while (!atEof() && data_[pos_] != ',' && !isLineEnd(data_[pos_])) ++pos_;
  } else {
    while (!atEof() && data_[pos_] != ',' && !isLineEnd(data_[pos_])) {
      if (data_[pos_] != '\0') out += data_[pos_];
      ++pos_;
    }
    while (!out.empty() && isSpaceOrTab(out.back())) out.pop_back();
  }
  skipSeparator();
  return item;
}

std::optional<double> RecordReader::readNumber() {
  skipLeading();
  if (atEof()) return std::nullopt;
  std::size_t start = pos_;
  bool quoted = data_[pos_] == '"';
  if (quoted) ++start, ++pos_;
  // A number ends at a comma, a blank or a line end (or its closing quote).
  while (!atEof() && data_[pos_] != ',' && !isSpaceOrTab(data_[pos_]) && !isLineEnd(data_[pos_]) &&
         !(quoted && data_[pos_] == '"'))
    ++pos_;
  double v = parseLeadingNumber(data_.substr(start, pos_ - start));
  if (quoted && !atEof() && data_[pos_] == '"') ++pos_;
  while (!atEof() && data_[pos_] != ',' && !isLineEnd(data_[pos_])) ++pos_;
  skipSeparator();
  return toSingle(v);
}

double toSingle(double v) {
  if (std::isnan(v)) return v;
  if (v > std::numeric_limits<float>::max()) return std::numeric_limits<double>::infinity();
  if (v < -std::numeric_limits<float>::max()) return -std::numeric_limits<double>::infinity();
  return static_cast<float>(v);
}

double parseLeadingNumber(std::string_view s, std::size_t* used) {
  // The digits are read here and converted by std::from_chars, which reads a point as the
  // decimal point whatever the locale: under a decimal-comma locale strtod stopped at it.
  std::size_t i = 0;
  std::string num;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  if (negative) num += '-';
  std::size_t digits = 0;
  // The number's order of magnitude (its decimal exponent, roughly), to tell a number too
  // large for a double from one too small when the conversion says it is out of range.
  long order = 0;
  bool significant = false;
  while (i < s.size() && isDigit(s[i])) {
    if (s[i] != '0') significant = true;
    if (significant) ++order;
    num += s[i++], ++digits;
  }
  if (i < s.size() && s[i] == '.') {
    num += s[i++];
    while (i < s.size() && isDigit(s[i])) {
      if (!significant && s[i] != '0') significant = true;
      if (!significant) --order;
      num += s[i++], ++digits;
    }
  }
  if (digits == 0) {
    if (used) *used = 0;
    return 0.0;
  }
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    std::size_t j = i + 1;
    std::string exp = "e";
    long expValue = 0;
    bool expNegative = false;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) expNegative = s[j] == '-', exp += s[j++];
    std::size_t expDigits = 0;
    while (j < s.size() && isDigit(s[j])) {
      if (expValue < 100000) expValue = expValue * 10 + (s[j] - '0');
      exp += s[j++], ++expDigits;
    }
    if (expDigits > 0) {  // a dangling "E" or "E+" is not part of the number
      num += exp;
      order += expNegative ? -expValue : expValue;
      i = j;
    }
  }
  if (used) *used = i;
  double v = 0;
  const auto [end, ec] = std::from_chars(num.data(), num.data() + num.size(), v);
  (void)end;
  if (ec == std::errc::result_out_of_range) {
    // As strtod gives it: an infinity for a number too large, a zero for one too small.
    v = order > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -v : v;
  }
  return v;
}

std::string shortestNumber(double v) {
  if (v == 0) return "0";  // also -0
  if (std::isnan(v)) return "0";
  // An infinity (a number too large for single precision) is written as one that reads
  // back as the same infinity.
  if (std::isinf(v)) return v > 0 ? "1E+39" : "-1E+39";
  // The program holds single-precision numbers: the fewest digits that read back as the
  // same single-precision value, or as the same double for a value that is not one.
  // std::to_chars and std::from_chars write and read a point in every locale.
  const bool single = static_cast<double>(static_cast<float>(v)) == v;
  char buf[64];
  std::size_t length = 0;
  for (int prec = 1; prec <= 17; ++prec) {
    const auto written = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, prec);
    length = static_cast<std::size_t>(written.ptr - buf);
    double back = 0;
    std::from_chars(buf, buf + length, back);
    if (single ? static_cast<float>(back) == static_cast<float>(v) : back == v) break;
  }
  std::string out(buf, length);
  // The exponent form that the fewest digits take is not always the shortest: 10 is
  // "10", not "1E+01". A number of up to seven whole digits is written plain when that is
  // no longer; larger ones keep the exponent ("1.2345679E+08").
  if (const std::size_t e = out.find('e'); e != std::string::npos) {
    int exponent = 0;
    std::from_chars(out.data() + e + (out[e + 1] == '+' ? 2 : 1), out.data() + out.size(), exponent);
    if (exponent >= 0 && exponent < 7) {
      const auto mantissaDigits =
          std::count_if(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(e), [](char c) { return isDigit(c); });
      const int decimals = std::max(0, static_cast<int>(mantissaDigits) - 1 - exponent);
      const auto plain = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
      if (static_cast<std::size_t>(plain.ptr - buf) <= out.size()) return std::string(buf, plain.ptr);
    }
  }
  for (char& c : out)
    if (c == 'e') c = 'E';  // the exponent as the program has always written it: "1E+39"
  return out;
}

std::string fixedNumber(double v, int decimals) {
  char buf[400];  // the longest double in full, with its decimals
  const auto written = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  if (written.ec != std::errc()) return std::isnan(v) ? "nan" : "inf";
  return std::string(buf, written.ptr);
}

void RecordWriter::separate() {
  if (inRecord_) out_ += ',';
  inRecord_ = true;
}

RecordWriter& RecordWriter::number(double v) {
  separate();
  out_ += shortestNumber(v);
  return *this;
}

RecordWriter& RecordWriter::text(std::string_view bytes) {
  separate();
  out_ += '"';
  out_ += bytes;
  out_ += '"';
  return *this;
}

RecordWriter& RecordWriter::endRecord() {
  out_ += "\r\n";
  inRecord_ = false;
  return *this;
}

std::optional<int> roundHalfEven(double v) {
  if (!std::isfinite(v)) return std::nullopt;
  double r = std::nearbyint(v);  // the default rounding mode goes to the even neighbour
  if (r < INT_MIN || r > INT_MAX) return std::nullopt;
  return static_cast<int>(r);
}

}  // namespace ks
