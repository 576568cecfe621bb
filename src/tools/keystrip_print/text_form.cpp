/*
 * Reads a key template from TOML and writes one back as TOML. For reading, the nesting of the keys
 * is checked first, then toml++ parses the bytes, and readTable walks the top level, passing each
 * key's table to readKey. These two report the first trouble as a Problem with its position, and
 * readTextForm puts the file's name in front and makes it a Stop. Writing uses the same key labels
 * and state names, so that what textFormOf writes is found again by the reader.
 */
#include "keystrip_print/text_form.h"

#include <toml++/toml.h>

#include <cctype>
#include <cstdio>
#include <sstream>

#include "core/print_size.h"
#include "core/shown_name.h"
#include "core/template_file.h"
#include "core/text.h"
#include "core/utf8.h"
#include "keystrip_print/text_form_keys.h"

namespace ks::tool {

namespace {

// Carries no file name, since the functions that find a problem do not know it; readTextForm adds
// it.
struct Problem {
  toml::source_position at;
  std::string what;
};

// "'name'", shown escaped. Appended, not "'" + a temporary, which GCC 12 warns wrongly about.
std::string quoted(std::string_view text) {
  std::string out = "'";
  out += shownName(text);
  return out + "'";
}

std::string located(const std::string& name, std::size_t line, std::size_t column, const std::string& what) {
  return name + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + what;
}
std::string located(const std::string& name, const toml::source_position& at, const std::string& what) {
  return located(name, at.line, at.column, what);
}

// Takes exactly '#' and six hex digits, so \"#fff\" is refused. Each digit moves the earlier ones
// up four bits: \"#ff8000\" grows from 0xf through 0xff and 0xff8 to 0xff8000, and six digits
// never fill more than 24 bits.
std::optional<std::uint32_t> colourOf(std::string_view text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  std::uint32_t v = 0;
  for (char c : text.substr(1)) {
    const int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                  : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
                  : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                                                              : -1;
    if (d < 0) return std::nullopt;
    v = v << 4 | static_cast<std::uint32_t>(d);
  }
  return v;
}

// The mask holds the number to six digits, so that with '#' and the closing null it just fills the
// eight bytes. Leading zeros stay: 0xe0 becomes \"#0000e0\", which colourOf reads back.
std::string colourText(std::uint32_t v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%06x", static_cast<unsigned>(v & 0xffffff));
  return buf;
}

// The key a top-level table name stands for, or -1.
int keyOfName(std::string_view name) {
  // The comparison is exact, upper and lower case included.
  for (int key = 0; key <= kLastKey; ++key)
    if (name == keyLabel(key)) return key;
  return -1;
}

// Fills `out` as it goes and stops at the first problem, so `out` may be half filled then;
// readTextForm drops the whole template in that case.
std::optional<Problem> readKey(const toml::node& node, KeyLegends& out) {
  const toml::table* table = node.as_table();
  if (!table) return Problem{node.source().begin, "a key's legends are a table ([F1] alone = \"Help\")"};
  for (const auto& [name, value] : *table) {
    std::size_t state = 0;
    while (state < 4 && name.str() != kStateNames[state]) ++state;
    if (state < 4) {
      // value_exact converts nothing: a number or a boolean given as a legend is an error, not
      // turned into text.
      const std::optional<std::string> legend = value.value_exact<std::string>();
      if (!legend) return Problem{value.source().begin, quoted(name.str()) + " is a text in double quotes"};
      if (auto why = undrawableLegend(*legend)) return Problem{value.source().begin, *why};
      out.legends[state] = *legend;
    } else if (name.str() == "background") {
      const std::optional<std::string> text = value.value_exact<std::string>();
      // A value that is no text and a text that is no colour both leave this empty and share one
      // message.
      std::optional<std::uint32_t> colour = text ? colourOf(*text) : std::nullopt;
      if (!colour) return Problem{value.source().begin, "'background' is a colour as \"#rrggbb\", such as \"#ffe0e0\""};
      out.background = colour;
    } else {
      return Problem{name.source().begin,
                     "unknown key " + quoted(name.str()) + " (choose alone, ctrl, shift, alt or background)"};
    }
  }
  return std::nullopt;
}

// A whole number of the text form from `lowest` to `highest`, or nothing.
std::optional<int> wholeNumberOf(const toml::node& value, int lowest, int highest) {
  // The range is checked on the 64-bit value, before the cast, so a huge number cannot wrap into
  // the range. A float such as 15.0 is refused as well.
  const std::optional<std::int64_t> v = value.value_exact<std::int64_t>();
  if (!v || *v < lowest || *v > highest) return std::nullopt;
  return static_cast<int>(*v);
}

std::string range(int lowest, int highest) { return std::to_string(lowest) + " to " + std::to_string(highest); }

// What a data file holds besides the size the text form names: its print size code and its
// maxima, read here, and checked against the size once every key is read.
struct OwnSize {
  // Both stay empty until their key is met, which tells a size that was given from the template's
  // default.
  std::optional<int> sized;  // the code print-size names
  std::optional<int> code;   // print-size-code
  toml::source_position codeAt;
};

// toml++ goes through a table sorted by key, not in the file's order. What depends on two keys
// therefore waits until after the loop, and the problem reported need not be the first one in the
// file.
std::optional<Problem> readTable(const toml::table& doc, KeyTemplate& k) {
  OwnSize own;
  for (const auto& [name, value] : doc) {
    if (name.str() == "program") {
      const std::optional<std::string> text = value.value_exact<std::string>();
      if (!text) return Problem{value.source().begin, "'program' is a text in double quotes"};
      if (auto why = undrawableLegend(*text)) return Problem{value.source().begin, *why};
      k.programName = *text;
    } else if (name.str() == "print-size") {
      const std::optional<std::int64_t> size = value.value_exact<std::int64_t>();
      for (const PrintSize& p : kPrintSizes)
        if (size && *size == p.charsPerInch) own.sized = p.code;
      // Reached with `sized` empty both for a value that is no whole number and for a number no
      // print size has.
      if (!own.sized) return Problem{value.source().begin, "'print-size' is 15, 17 or 20 (characters per inch)"};
    } else if (name.str() == "print-size-code") {
      own.code = wholeNumberOf(value, kPrintSizeCodeLowest, kPrintSizeCodeHighest);
      own.codeAt = value.source().begin;
      if (!own.code)
        return Problem{value.source().begin,
                       "'print-size-code' is a data file's print size code, a whole number from " +
                           range(kPrintSizeCodeLowest, kPrintSizeCodeHighest)};
    } else if (name.str() == "longest-odd" || name.str() == "longest-even") {
      const bool odd = name.str() == "longest-odd";
      std::optional<int> longest = wholeNumberOf(value, kLegendMaxLowest, kLegendMaxHighest);
      if (!longest)
        return Problem{value.source().begin, quoted(name.str()) + " is the longest legend at " +
                                                 (odd ? "F1, F3, F5, F7 and F9" : "F2, F4, F6, F8 and F10") +
                                                 ", from " + range(kLegendMaxLowest, kLegendMaxHighest)};
      (odd ? k.oddMax : k.evenMax) = longest;
    } else if (int key = keyOfName(name.str()); key >= 0) {
      if (auto p = readKey(value, k.keys[static_cast<std::size_t>(key)])) return p;
    } else {
      return Problem{name.source().begin,
                     "unknown key " + quoted(name.str()) + " (choose program, print-size, Esc or F1 to F12)"};
    }
  }
  if (own.sized) k.printSizeCode = *own.sized;
  if (own.code) {
    // A data file's code may differ from the one print-size names and still be drawn at that size.
    // The two keys agree when the code's effective size is the named one; otherwise the position
    // points at the code.
    if (own.sized && effectivePrintSize(*own.code) != *own.sized)
      return Problem{own.codeAt, "'print-size-code' " + std::to_string(*own.code) + " is drawn at " +
                                     std::to_string(printSizeOf(*own.code).charsPerInch) +
                                     " characters per inch, not at print-size's " +
                                     std::to_string(printSizeOf(*own.sized).charsPerInch)};
    // The code is stored as written, not as its effective size, so that the data file's own number
    // is kept.
    k.printSizeCode = *own.code;
  }
  // Maxima that the size has anyway are none of the template's own.
  const PrintSize& size = printSizeOf(k.printSizeCode);
  // Needs the final print size code, so it comes after both keys are settled. A maximum that was
  // not given is empty and equals no number.
  if (k.oddMax == size.oddMax) k.oddMax.reset();
  if (k.evenMax == size.evenMax) k.evenMax.reset();
  return std::nullopt;
}

}  // namespace

bool isTextFormName(std::string_view name) { return hasExtension(name, ".toml"); }

// Goes through the text one character at a time and gives the reason for the first one that cannot
// be drawn. An empty text passes.
std::optional<std::string> undrawableLegend(const std::string& utf8) {
  const std::string_view text(utf8);
  for (std::size_t i = 0; i < text.size();) {
    // Only bytes that form no character are not UTF-8; U+FFFD written in the text is a
    // character like any other.
    const std::size_t length = utf8CharacterLength(text.substr(i));
    // A length of zero must end the loop here, as `i` would not move on.
    if (length == 0) return std::string("the text is not UTF-8");
    const char32_t c = utf8Characters(text.substr(i, length)).front();
    i += length;
    // Tab and newline fall in the first range, U+007F to U+009F in the second; U+00A0, the
    // no-break space, passes. U+2028 and U+2029 separate lines and paragraphs, as a newline would.
    if (c < 0x20 || (c >= 0x7f && c < 0xa0) || c == 0x2028 || c == 0x2029) {
      return "the text holds the control character " + codePointName(c) + ", which cannot be drawn";
    }
  }
  return std::nullopt;
}

// An empty document is no error: it gives the default template, by which readTemplateInput tells
// that the bytes are some other file.
Result<KeyTemplate> readTextForm(std::string_view bytes, const std::string& name) {
  KeyTemplate k;
  const TextFormKeys keys = lookAtKeys(bytes);
  // Checked before parsing, so that F1.alone.x, three levels deep, gets this message and not one
  // from toml++ or readKey.
  if (keys.tooDeep)
    return Stop{located(name, keys.tooDeep->line, keys.tooDeep->column,
                        "keys go two levels deep at most (F1.alone, or alone under [F1])"),
                kExitBadFile};
  try {
    toml::table doc = toml::parse(bytes, std::string_view(name));
    if (auto p = readTable(doc, k)) return Stop{located(name, p->at, p->what), kExitBadFile};
  } catch (const toml::parse_error& e) {
    // The library's words may quote the text it stopped at, a control character with it.
    return Stop{located(name, e.source().begin, shownName(e.description())), kExitBadFile};
  }
  return k;
}

std::string textFormOf(const KeyTemplate& k) {
  // toml++ writes each value, quoted and escaped as TOML wants; the order of the lines is
  // the keys' own, so that the file reads like the strip.
  auto quoted = [](const std::string& text) {
    // Always in double quotes, as people write them; letters outside ASCII as they are.
    std::ostringstream out;
    // Flags given here replace the formatter's defaults, which would allow single-quoted literal
    // strings.
    out << toml::toml_formatter{toml::value<std::string>(text), toml::format_flags::allow_unicode_strings};
    return out.str();
  };
  std::string out =
      "# A keystrip template. print-size is the classic drawing's: 15, 17 or 20 characters\n"
      "# per inch. Each key takes the legends alone, ctrl, shift and alt, and a background.\n";
  out += "program = " + quoted(k.programName) + "\n";
  // Written for a code outside the known sizes too, as the size it is drawn at, so that it agrees
  // with print-size-code when readTable compares them.
  out += "print-size = " + std::to_string(printSizeOf(k.printSizeCode).charsPerInch) + "\n";
  // With a known code and no maxima of its own, print-size alone says everything and these lines
  // are left out.
  if (!knownPrintSize(k.printSizeCode) || k.oddMax || k.evenMax) {
    out += "# Kept from the data file this came from, so that it goes back byte for byte.\n";
    if (!knownPrintSize(k.printSizeCode)) out += "print-size-code = " + std::to_string(k.printSizeCode) + "\n";
    if (k.oddMax) out += "longest-odd = " + std::to_string(*k.oddMax) + "\n";
    if (k.evenMax) out += "longest-even = " + std::to_string(*k.evenMax) + "\n";
  }
  for (int key = 0; key <= kLastKey; ++key) {
    const KeyLegends& legends = k.keys[static_cast<std::size_t>(key)];
    if (legends.empty()) continue;
    out += "\n[" + keyLabel(key) + "]\n";
    // An empty legend is left out, and reading gives it back as empty.
    for (std::size_t state = 0; state < 4; ++state)
      if (!legends.legends[state].empty())
        out += std::string(kStateNames[state]) + " = " + quoted(legends.legends[state]) + "\n";
    if (legends.background) out += "background = \"" + colourText(*legends.background) + "\"\n";
  }
  return out;
}

}  // namespace ks::tool
