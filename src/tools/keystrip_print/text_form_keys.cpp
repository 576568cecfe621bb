#include "keystrip_print/text_form_keys.h"

#include <vector>

namespace ks::tool {

namespace {

// The look is lenient where TOML is strict: it only has to see every key that toml++ would
// build before toml++ stops at the first error, so whatever it does not understand ends the
// line and it goes on at the next one.
class KeyLook {
 public:
  explicit KeyLook(std::string_view bytes) : s_(bytes) {}

  TextFormKeys look() {
    TextFormKeys found;
    // A byte order mark, which TOML allows at the start, is no part of a key.
    if (s_.substr(0, 3) == "\xEF\xBB\xBF") i_ = lineStart_ = 3;
    bool first = true;
    while (!tooDeep_) {
      skipBlanksAndLines();
      if (atEnd()) break;
      const bool understood = statement();
      if (first) found.beginsAsToml = begunAsToml_ || tooDeep_;
      first = false;
      if (tooDeep_) break;
      skipBlanks();
      skipComment();
      if (!understood || !atLineEnd()) skipToLineEnd();
    }
    if (tooDeep_) found.tooDeep = placeOf(*tooDeep_);
    return found;
  }

 private:
  // Where a key part begins: enough to give its line and column if it is refused.
  struct Mark {
    std::size_t offset, line, lineStart;
  };
  // A value, or a table of values, left open: '[' or '{', and the depth of the key whose
  // value it is.
  struct Open {
    char kind;
    int depth;
  };

  bool atEnd() const { return i_ >= s_.size(); }
  char peek(std::size_t ahead = 0) const { return i_ + ahead < s_.size() ? s_[i_ + ahead] : '\0'; }
  bool atLineEnd() const { return atEnd() || peek() == '\n' || peek() == '\r'; }
  void advance() {
    if (s_[i_] == '\n') {
      ++line_;
      lineStart_ = i_ + 1;
    }
    ++i_;
  }
  void skipBlanks() {
    while (peek() == ' ' || peek() == '\t') advance();
  }
  void skipComment() {
    if (peek() == '#') skipToLineEnd();
  }
  void skipToLineEnd() {
    while (!atEnd() && peek() != '\n') advance();
  }
  void skipBlanksAndLines() {
    for (;;) {
      skipBlanks();
      skipComment();
      if (atEnd() || (peek() != '\n' && peek() != '\r')) return;
      advance();
    }
  }

  TextPlace placeOf(const Mark& m) const {
    TextPlace p{m.line, 1};
    for (std::size_t k = m.lineStart; k < m.offset; ++k)
      if ((static_cast<unsigned char>(s_[k]) & 0xC0) != 0x80) ++p.column;  // not a UTF-8 continuation byte
    return p;
  }

  static bool bare(char c) {
    // Letters beyond ASCII too: leniency costs nothing here.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           static_cast<unsigned char>(c) >= 0x80;
  }

  // Skips a string at a quote, in any of TOML's four forms; false when it does not end.
  bool string() {
    const char quote = peek();
    if (peek(1) == quote && peek(2) == quote) {
      for (int k = 0; k < 3; ++k) advance();
      while (!atEnd()) {
        if (quote == '"' && peek() == '\\') {
          advance();
          if (!atEnd()) advance();
        } else if (peek() == quote && peek(1) == quote && peek(2) == quote) {
          while (peek() == quote) advance();  // one or two quotes before the closing three are the text's
          return true;
        } else {
          advance();
        }
      }
      return false;
    }
    advance();
    while (!atEnd() && peek() != '\n') {
      if (quote == '"' && peek() == '\\') {
        advance();
        if (!atEnd() && peek() != '\n') advance();
      } else if (peek() == quote) {
        advance();
        return true;
      } else {
        advance();
      }
    }
    return false;
  }

  // The parts of the key that starts here, under `base` levels; 0 when no key starts here.
  // A part deeper than the form goes is marked, and the key ends there.
  int key(int base) {
    int parts = 0;
    for (;;) {
      skipBlanks();
      const Mark at{i_, line_, lineStart_};
      if (peek() == '"' || peek() == '\'') {
        if (!string()) return 0;
      } else if (!atEnd() && bare(peek())) {
        while (!atEnd() && bare(peek())) advance();
      } else {
        return 0;
      }
      ++parts;
      if (base + parts > kTextFormDepth) {
        tooDeep_ = at;
        return parts;
      }
      skipBlanks();
      if (peek() != '.') return parts;
      advance();
    }
  }

  // A table header, or a key, its "=" and its value.
  bool statement() {
    if (peek() == '[') {
      advance();
      const bool arrayOfTables = peek() == '[';
      if (arrayOfTables) advance();
      const int parts = key(0);
      if (parts == 0 || tooDeep_) return false;
      skipBlanks();
      if (peek() != ']' || (arrayOfTables && peek(1) != ']')) return false;
      advance();
      if (arrayOfTables) advance();
      header_ = parts;
      begunAsToml_ = true;
      return true;
    }
    const int parts = key(header_);
    if (parts == 0 || tooDeep_) return false;
    skipBlanks();
    if (peek() != '=') return false;
    advance();
    begunAsToml_ = true;
    skipBlanks();
    return value(header_ + parts);
  }

  // A value of a key at `depth`, with the arrays and inline tables it opens, to its end.
  bool value(int depth) {
    enum class Next { Value, ValueOrClose, KeyOrClose, AfterValue };
    std::vector<Open> open;
    int d = depth;
    Next next = Next::Value;
    for (;;) {
      switch (next) {
        case Next::Value:
          if (peek() == '"' || peek() == '\'') {
            if (!string()) return false;
            next = Next::AfterValue;
          } else if (peek() == '[' || peek() == '{') {
            open.push_back({peek(), d});
            next = peek() == '[' ? Next::ValueOrClose : Next::KeyOrClose;
            advance();
          } else {
            // A number, a date, true or false: up to what ends it.
            const std::size_t start = i_;
            while (!atEnd() && std::string_view(",]}#\r\n").find(peek()) == std::string_view::npos) advance();
            if (i_ == start) return false;
            next = Next::AfterValue;
          }
          break;
        case Next::ValueOrClose:
          skipBlanksAndLines();
          if (peek() == ']') {
            advance();
            d = open.back().depth;
            open.pop_back();
            next = Next::AfterValue;
          } else {
            next = Next::Value;
          }
          break;
        case Next::KeyOrClose: {
          skipBlanksAndLines();
          if (peek() == '}') {
            advance();
            d = open.back().depth;
            open.pop_back();
            next = Next::AfterValue;
            break;
          }
          const int base = open.back().depth;
          const int parts = key(base);
          if (parts == 0 || tooDeep_) return false;
          skipBlanks();
          if (peek() != '=') return false;
          advance();
          skipBlanks();
          d = base + parts;
          next = Next::Value;
          break;
        }
        case Next::AfterValue:
          if (open.empty()) return true;
          skipBlanksAndLines();
          if (peek() == ',') {
            advance();
            next = open.back().kind == '[' ? Next::ValueOrClose : Next::KeyOrClose;
          } else if (peek() == (open.back().kind == '[' ? ']' : '}')) {
            advance();
            d = open.back().depth;
            open.pop_back();
          } else {
            return false;
          }
          break;
      }
    }
  }

  std::string_view s_;
  std::size_t i_ = 0;
  std::size_t line_ = 1;
  std::size_t lineStart_ = 0;
  int header_ = 0;  // the parts of the table header the statements stand under
  bool begunAsToml_ = false;
  std::optional<Mark> tooDeep_;
};

}  // namespace

TextFormKeys lookAtKeys(std::string_view bytes) { return KeyLook(bytes).look(); }

}  // namespace ks::tool
