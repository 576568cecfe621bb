/*
 * Turns the argument list into one PrintOptions, or into the first usage error met.
 * parseCommandLine walks the arguments once, looks each option up in a long or a short table,
 * fetches its value and hands both to apply, which checks the value and stores it. Operands are
 * gathered on the way and counted only after the walk, as are the rules that tie one option to
 * another. An empty error string means success throughout, and after an error the options may be
 * partly filled.
 */
#include "tools/print_tool_options.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#ifndef KEYSTRIP_VERSION
// Must be a string literal, since versionText joins it to its neighbours at compile time.
#define KEYSTRIP_VERSION "unknown"
#endif

namespace ks::tool {

namespace {

enum class Opt { Format, Output, Setup, Paper, Spacing, Help, Version };

// The name is stored without its leading dashes, as the parser strips them before it compares.
struct LongOption {
  std::string_view name;
  Opt opt;
  bool takesValue;
};

// Adding a name here can make a shortened form ambiguous: "--s" already fits both setup and
// spacing, while "--se" fits setup alone.
constexpr LongOption kLongOptions[] = {
    {"format", Opt::Format, true},   {"output", Opt::Output, true}, {"setup", Opt::Setup, true},
    {"paper", Opt::Paper, true},     {"spacing", Opt::Spacing, true},
    {"help", Opt::Help, false},      {"version", Opt::Version, false},
};

struct ShortOption {
  char letter;
  Opt opt;
  bool takesValue;
};

// Paper and spacing have no letter, so they can be given only in the long form.
constexpr ShortOption kShortOptions[] = {
    {'f', Opt::Format, true}, {'o', Opt::Output, true}, {'s', Opt::Setup, true},
    {'h', Opt::Help, false},  {'V', Opt::Version, false},
};

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char above 127 may be.
std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Applies one option with its value; returns a usage error or "".
std::string apply(PrintOptions& o, Opt opt, const std::string& value) {
  // A repeated option overwrites the earlier value, so "-f text -f pdf" ends as Pdf.
  switch (opt) {
    case Opt::Format: {
      std::string v = lower(value);
      if (v == "stream") o.format = Format::Stream;
      else if (v == "text") o.format = Format::Text;
      else if (v == "pdf") o.format = Format::Pdf;
      else return "invalid format '" + value + "' (choose stream, text or pdf)";
      return "";
    }
    case Opt::Output:
      // An empty value can be typed, as in "--output=". It is refused here because an empty output
      // in PrintOptions already stands for standard output.
      if (value.empty()) return "the output file name is empty";
      o.output = value;
      return "";
    case Opt::Setup:
      if (value.empty()) return "the settings file name is empty";
      o.setup = value;
      return "";
    case Opt::Paper: {
      std::string v = lower(value);
      if (v == "a4") o.paper = Paper::A4;
      else if (v == "letter") o.paper = Paper::Letter;
      else return "invalid paper '" + value + "' (choose a4 or letter)";
      return "";
    }
    case Opt::Spacing:
      // The text is compared whole and not converted to a number, so "048" or "72 " is refused.
      if (value == "48") o.spacing = 48;
      else if (value == "72") o.spacing = 72;
      else return "invalid line spacing '" + value + "' (choose 48 or 72)";
      return "";
    case Opt::Help:
      o.help = true;
      return "";
    case Opt::Version:
      o.version = true;
      return "";
  }
  return "";
}

}  // namespace

ParsedCommandLine parseCommandLine(const std::vector<std::string>& args) {
  ParsedCommandLine r;
  PrintOptions& o = r.options;
  std::vector<std::string> operands;
  bool optionsEnded = false;

  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // A lone "-" is an operand, the name for standard input. The empty test must come before a[0]
    // is looked at, and an empty argument counts as an operand too.
    if (optionsEnded || a == "-" || a.empty() || a[0] != '-') {
      operands.push_back(a);
      continue;
    }
    if (a == "--") {
      optionsEnded = true;
      continue;
    }
    if (a.starts_with("--")) {
      std::string_view body = std::string_view(a).substr(2);
      std::size_t eq = body.find('=');
      // Without "=", eq is npos and substr takes the whole body. For "--format=pdf" the name is
      // "format" and the value starts one past eq.
      std::string_view name = body.substr(0, eq);
      // An exact name wins; otherwise a prefix must name exactly one option.
      const LongOption* found = nullptr;
      int matches = 0;
      for (const LongOption& lo : kLongOptions) {
        // An exact match sets the count to 1 and stops, which discards prefix matches counted
        // before it, so a name that also begins a longer one stays usable.
        if (lo.name == name) {
          found = &lo;
          matches = 1;
          break;
        }
        if (lo.name.starts_with(name)) {
          found = &lo;
          ++matches;
        }
      }
      if (matches == 0) {
        r.error = "unrecognized option '--" + std::string(name) + "'";
        return r;
      }
      if (matches > 1) {
        r.error = "option '--" + std::string(name) + "' is ambiguous";
        return r;
      }
      std::string value;
      if (found->takesValue) {
        if (eq != std::string_view::npos) {
          value = std::string(body.substr(eq + 1));
        } else if (i + 1 < args.size()) {
          // The following argument is taken whatever it looks like, even with a leading dash, and
          // the increment keeps the outer loop from reading it again.
          value = args[++i];
        } else {
          r.error = "option '--" + std::string(found->name) + "' requires an argument";
          return r;
        }
      } else if (eq != std::string_view::npos) {
        r.error = "option '--" + std::string(found->name) + "' doesn't allow an argument";
        return r;
      }
      if (std::string e = apply(o, found->opt, value); !e.empty()) {
        r.error = e;
        return r;
      }
      continue;
    }
    // A cluster of short options: "-hV", "-ofile", "-o file".
    for (std::size_t k = 1; k < a.size(); ++k) {
      const ShortOption* so = nullptr;
      for (const ShortOption& s : kShortOptions)
        if (s.letter == a[k]) so = &s;
      if (!so) {
        r.error = std::string("invalid option -- '") + a[k] + "'";
        return r;
      }
      std::string value;
      if (so->takesValue) {
        if (k + 1 < a.size()) {
          value = a.substr(k + 1);
        } else if (i + 1 < args.size()) {
          value = args[++i];
        } else {
          r.error = std::string("option requires an argument -- '") + a[k] + "'";
          return r;
        }
        // The value has used up the rest of the argument, or the next one, so this ends the loop
        // over the letters.
        k = a.size();
      }
      if (std::string e = apply(o, so->opt, value); !e.empty()) {
        r.error = e;
        return r;
      }
    }
  }

  // Help and version need no template file, so they return before the operand checks. A bad option
  // anywhere on the line has already returned its error by now, even after "-h".
  if (o.help || o.version) return r;
  if (operands.empty()) {
    r.error = "missing template file";
    return r;
  }
  if (operands.size() > 1) {
    r.error = "extra operand '" + operands[1] + "'";
    return r;
  }
  o.templateFile = operands[0];
  // Checked only after the whole walk because the format may follow: "--paper a4 -f pdf" is valid.
  // The optional tells a given paper from the default, so even an explicit a4 is refused for the
  // other formats.
  if (o.format != Format::Pdf && o.paper) {
    r.error = "--paper applies only to --format pdf";
    return r;
  }
  if (o.format != Format::Pdf && o.spacing) {
    r.error = "--spacing applies only to --format pdf";
    return r;
  }
  return r;
}

// The choices and defaults are written out by hand here, so a change to the tables or to apply
// needs the same change in this text.
std::string helpText() {
  return "Usage: keystrip-print [OPTION]... TEMPLATE-FILE\n"
         "Print a stored keystrip template data file as the printer byte stream, as a text\n"
         "preview or as a true-scale PDF. TEMPLATE-FILE \"-\" reads standard input.\n"
         "\n"
         "  -f, --format=FORMAT  stream (default): the bytes the print command sends,\n"
         "                         control strings included;\n"
         "                       text: the drawing for a look in the terminal;\n"
         "                       pdf: one page at true scale, for any printer\n"
         "  -o, --output=FILE    write to FILE instead of standard output\n"
         "  -s, --setup=FILE     printer settings file (default: SETUP.PRT in the current\n"
         "                         directory)\n"
         "      --paper=SIZE     pdf page size: a4 (default) or letter\n"
         "      --spacing=N      pdf line spacing: 48 or 72 lines per inch (default: the\n"
         "                         line spacing of the settings file)\n"
         "  -h, --help           show this help and exit\n"
         "  -V, --version        show the version and exit\n"
         "\n"
         "The stream needs the settings file; the text preview does not; the PDF needs it\n"
         "only when --spacing is not given.\n"
         "\n"
         "Exit status: 0 on success, 1 when a file cannot be read or written or is not\n"
         "what it should be, 2 on a usage error.\n"
         "\n"
         "Example: keystrip-print --format pdf -o keys.pdf KEYS.TPL && lp keys.pdf\n";
}

std::string versionText() { return "keystrip-print (keystrip) " KEYSTRIP_VERSION "\n"; }

}  // namespace ks::tool
