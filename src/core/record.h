#pragma once
// The record text form shared by every file of the program (SETUP.PRT, SETUP.MON and the
// template data files): items are numbers or quoted texts, separated by commas, each
// record ended by CR LF.
#include <optional>
#include <string>
#include <string_view>

namespace ks {

// Reads items one at a time from the bytes of a file. A byte 26 counts as the end of the
// file. A read at the end of the file gives nothing; the caller decides what that means.
class RecordReader {
 public:
  explicit RecordReader(std::string_view data);

  // A text item: a quoted text runs to the next double quote (bytes 0 inside are
  // skipped); an unquoted one runs to the next comma or line end, trailing blanks dropped.
  std::optional<std::string> readText();
  // The same item, and which of the two kinds it was.
  struct TextItem {
    std::string text;
    bool quoted = false;
  };
  std::optional<TextItem> readTextItem();
  // A number item: an optional sign, digits, a decimal point and an exponent with E or D.
  // An item that does not begin with a number reads as 0. The value is in single
  // precision, as the program holds its numbers.
  std::optional<double> readNumber();

  // True when nothing but the end of the file is left (blanks and line ends aside).
  bool atEnd();
  // False when the last text read began with a double quote and the end of the file came
  // before its closing one (the file was cut off inside it).
  bool lastTextClosed() const { return lastTextClosed_; }

 private:
  void skipLeading();
  void skipSeparator();
  bool atEof() const { return pos_ >= data_.size(); }
  std::string_view data_;
  std::size_t pos_ = 0;
  bool lastTextClosed_ = true;
};

// The number as the program holds it: in single precision (a value beyond its range
// becomes an infinity of the same sign).
double toSingle(double v);

// Rounds to the nearest whole number, a half to the even one; nothing for a value too
// large for an int, an infinity or not a number.
std::optional<int> roundHalfEven(double v);

// Parses the number at the start of s (sign, digits, point, E or D exponent). Sets `used`
// to the count of characters that form the number; 0 when s does not begin with one.
double parseLeadingNumber(std::string_view s, std::size_t* used = nullptr);

// Writes records: items separated by commas, each record ended by CR LF.
class RecordWriter {
 public:
  RecordWriter& number(double v);
  RecordWriter& text(std::string_view bytes);
  RecordWriter& endRecord();
  const std::string& bytes() const { return out_; }

 private:
  void separate();
  std::string out_;
  bool inRecord_ = false;
};

// A number in its shortest decimal form: "48", "-1", "2.5".
std::string shortestNumber(double v);

// A number with `decimals` digits after its point ("11.690000" for 6), as printf's %f
// writes it in the C locale, in every locale.
std::string fixedNumber(double v, int decimals);

}  // namespace ks
