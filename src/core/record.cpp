#include "core/record.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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
  std::size_t i = 0;
  std::string num;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) num += s[i++];
  std::size_t digits = 0;
  while (i < s.size() && isDigit(s[i])) num += s[i++], ++digits;
  if (i < s.size() && s[i] == '.') {
    num += s[i++];
    while (i < s.size() && isDigit(s[i])) num += s[i++], ++digits;
  }
  if (digits == 0) {
    if (used) *used = 0;
    return 0.0;
  }
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    std::size_t j = i + 1;
    std::string exp = "e";
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) exp += s[j++];
    std::size_t expDigits = 0;
    while (j < s.size() && isDigit(s[j])) exp += s[j++], ++expDigits;
    if (expDigits > 0) {  // a dangling "E" or "E+" is not part of the number
      num += exp;
      i = j;
    }
  }
  if (used) *used = i;
  return std::strtod(num.c_str(), nullptr);
}

std::string shortestNumber(double v) {
  if (v == 0) return "0";  // also -0
  if (std::isnan(v)) return "0";
  // An infinity (a number too large for single precision) is written as one that reads
  // back as the same infinity.
  if (std::isinf(v)) return v > 0 ? "1E+39" : "-1E+39";
  // The program holds single-precision numbers: the fewest digits that read back as the
  // same single-precision value, or as the same double for a value that is not one.
  const bool single = static_cast<double>(static_cast<float>(v)) == v;
  char buf[64];
  for (int prec = 1; prec <= 17; ++prec) {
    std::snprintf(buf, sizeof buf, "%.*G", prec, v);
    double back = std::strtod(buf, nullptr);
    if (single ? static_cast<float>(back) == static_cast<float>(v) : back == v) break;
  }
  return buf;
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
