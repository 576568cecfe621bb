#include "keystrip_print/text_form.h"

#include <toml++/toml.h>

#include <cctype>
#include <cstdio>
#include <sstream>

#include "core/print_size.h"
#include "core/text.h"
#include "core/utf8.h"

namespace ks::tool {

namespace {

struct Problem {
  toml::source_position at;
  std::string what;
};

// A key's name as a message shows it: a control character of it (a quoted key may hold
// one, written as an escape) as "?", so that none reaches the terminal.
std::string shown(std::string_view text) {
  std::string out;
  for (char32_t c : utf8Characters(text))
    out += (c < 0x20 || (c >= 0x7f && c < 0xa0)) ? std::string("?") : utf8OfCharacter(c);
  return out;
}

// "'name'", shown. Appended, not "'" + a temporary, which GCC 12 warns wrongly about.
std::string quoted(std::string_view text) {
  std::string out = "'";
  out += shown(text);
  return out + "'";
}

std::string located(const std::string& name, const toml::source_position& at, const std::string& what) {
  return name + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) + ": " + what;
}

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

std::string colourText(std::uint32_t v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%06x", static_cast<unsigned>(v & 0xffffff));
  return buf;
}

// The key a top-level table name stands for, or -1.
int keyOfName(std::string_view name) {
  for (int key = 0; key <= kLastKey; ++key)
    if (name == keyLabel(key)) return key;
  return -1;
}

std::optional<Problem> readKey(const toml::node& node, KeyLegends& out) {
  const toml::table* table = node.as_table();
  if (!table) return Problem{node.source().begin, "a key's legends are a table ([F1] alone = \"Help\")"};
  for (const auto& [name, value] : *table) {
    std::size_t state = 0;
    while (state < 4 && name.str() != kStateNames[state]) ++state;
    if (state < 4) {
      const std::optional<std::string> legend = value.value_exact<std::string>();
      if (!legend) return Problem{value.source().begin, quoted(name.str()) + " is a text in double quotes"};
      if (auto why = undrawableLegend(*legend)) return Problem{value.source().begin, *why};
      out.legends[state] = *legend;
    } else if (name.str() == "background") {
      const std::optional<std::string> text = value.value_exact<std::string>();
      std::optional<std::uint32_t> colour = text ? colourOf(*text) : std::nullopt;
      if (!colour) return Problem{value.source().begin, "'background' is a colour as \"#rrggbb\", such as \"#ffe0e0\""};
      out.background = colour;
    } else {
      return Problem{name.source().begin,
                     "unknown key '" + shown(name.str()) + "' (choose alone, ctrl, shift, alt or background)"};
    }
  }
  return std::nullopt;
}

std::optional<Problem> readTable(const toml::table& doc, KeyTemplate& k) {
  for (const auto& [name, value] : doc) {
    if (name.str() == "program") {
      const std::optional<std::string> text = value.value_exact<std::string>();
      if (!text) return Problem{value.source().begin, "'program' is a text in double quotes"};
      if (auto why = undrawableLegend(*text)) return Problem{value.source().begin, *why};
      k.programName = *text;
    } else if (name.str() == "print-size") {
      const std::optional<std::int64_t> size = value.value_exact<std::int64_t>();
      bool found = false;
      for (const PrintSize& p : kPrintSizes)
        if (size && *size == p.charsPerInch) {
          k.printSizeCode = p.code;
          found = true;
        }
      if (!found) return Problem{value.source().begin, "'print-size' is 15, 17 or 20 (characters per inch)"};
    } else if (int key = keyOfName(name.str()); key >= 0) {
      if (auto p = readKey(value, k.keys[static_cast<std::size_t>(key)])) return p;
    } else {
      return Problem{name.source().begin, "unknown key '" + shown(name.str()) +
                                              "' (choose program, print-size, Esc or F1 to F12)"};
    }
  }
  return std::nullopt;
}

}  // namespace

bool isTextFormName(std::string_view name) {
  return hasExtension(name, ".toml");
}

std::optional<std::string> undrawableLegend(const std::string& utf8) {
  for (char32_t c : utf8Characters(utf8)) {
    if (c < 0x20 || (c >= 0x7f && c < 0xa0) || c == 0x2028 || c == 0x2029) {
      return "the text holds the control character " + codePointName(c) + ", which cannot be drawn";
    }
    if (c == 0xfffd) return std::string("the text is not UTF-8");
  }
  return std::nullopt;
}

Result<KeyTemplate> readTextForm(std::string_view bytes, const std::string& name) {
  KeyTemplate k;
  try {
    toml::table doc = toml::parse(bytes, std::string_view(name));
    if (auto p = readTable(doc, k)) return Stop{located(name, p->at, p->what), kExitBadFile};
  } catch (const toml::parse_error& e) {
    return Stop{located(name, e.source().begin, std::string(e.description())), kExitBadFile};
  }
  return k;
}

std::string textFormOf(const KeyTemplate& k) {
  // toml++ writes each value, quoted and escaped as TOML wants; the order of the lines is
  // the keys' own, so that the file reads like the strip.
  auto quoted = [](const std::string& text) {
    // Always in double quotes, as people write them; letters outside ASCII as they are.
    std::ostringstream out;
    out << toml::toml_formatter{toml::value<std::string>(text), toml::format_flags::allow_unicode_strings};
    return out.str();
  };
  std::string out =
      "# A keystrip template. print-size is the classic drawing's: 15, 17 or 20 characters\n"
      "# per inch. Each key takes the legends alone, ctrl, shift and alt, and a background.\n";
  out += "program = " + quoted(k.programName) + "\n";
  out += "print-size = " + std::to_string(printSizeOf(k.printSizeCode).charsPerInch) + "\n";
  for (int key = 0; key <= kLastKey; ++key) {
    const KeyLegends& legends = k.keys[static_cast<std::size_t>(key)];
    if (legends.empty()) continue;
    out += "\n[" + keyLabel(key) + "]\n";
    for (std::size_t state = 0; state < 4; ++state)
      if (!legends.legends[state].empty())
        out += std::string(kStateNames[state]) + " = " + quoted(legends.legends[state]) + "\n";
    if (legends.background) out += "background = \"" + colourText(*legends.background) + "\"\n";
  }
  return out;
}

}  // namespace ks::tool
