/*
 * Builds a blank template as text and delivers it. The list of print sizes and the key sections
 * come from the program's own tables, while the explanations around them are fixed text. The
 * writer settles the destination first, because the file name goes into the command the text
 * shows, and it refuses an existing file before any text is built.
 */
#include "keystrip_print/starter.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "core/key_template.h"
#include "core/print_size.h"
#include "keystrip_print/inputs.h"
#include "keystrip_print/outputs.h"

namespace ks::tool {

namespace {

// The name for the comment's command: only one that no shell or TOML comment can misread.
std::string plainName(const std::string& name) {
  // A leading dash would read as an option, a space or quote would need shell quoting, and a line
  // break would end the TOML comment. So "my keys.toml" becomes keys.toml, while dir/a.toml is
  // kept.
  if (name.empty() || name == "-" || name[0] == '-' ||
      name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-+/") !=
          std::string::npos)
    return "keys.toml";
  return name;
}

}  // namespace

std::string starterText(const std::string& fileName) {
  std::vector<int> perInch;
  for (const PrintSize& p : kPrintSizes) perInch.push_back(p.charsPerInch);
  std::sort(perInch.begin(), perInch.end());
  std::string sizes;
  // Joins the sorted numbers with commas and puts "or" before the last: 1, 2 and 3 would read "1,
  // 2 or 3".
  for (std::size_t i = 0; i < perInch.size(); ++i)
    sizes += (i == 0 ? "" : i + 1 == perInch.size() ? " or " : ", ") + std::to_string(perInch[i]);
  const std::string name = plainName(fileName);
  // Only the PDF's name loses the directory: for dir/a.toml the command reads "-o a.pdf
  // dir/a.toml".
  const std::filesystem::path pdf = std::filesystem::path(name).filename().replace_extension(".pdf");
  std::string text =
      "# A keystrip template in its text form (TOML, UTF-8). Write the legends between the\n"
      "# double quotes; a legend left empty stays blank on the strip. Then make the strip:\n"
      "#   keystrip-print -o " +
      pdf.string() + " " + name +
      "\n"
      "# and print " +
      pdf.string() +
      " at 100 % (actual size, no fit to page): the scale bar at\n"
      "# the foot of the page then measures 50 mm.\n"
      "#\n"
      "# program     the application's name, printed above the keys\n"
      "# print-size  the classic drawing's characters per inch: " +
      sizes +
      "\n"
      "# [Esc], [F1] to [F12]: what the key does\n"
      "#   alone     pressed alone\n"
      "#   ctrl      held with Ctrl\n"
      "#   shift     held with Shift\n"
      "#   alt       held with Alt\n"
      "#   Any letters; the shorter the legends, the larger the strip's text. The classic\n"
      "#   drawing and the program's data file take F1 to F10 only, in code page 437.\n"
      "#   background = \"#e0f0ff\" tints the key's cell on the strip (\"#rrggbb\").\n"
      "program = \"\"\n"
      "print-size = " +
      std::to_string(printSizeOf(0).charsPerInch) + "\n";
  for (int key = kEscKey; key <= kLastKey; ++key) {
    text += "\n[" + keyLabel(key) + "]\n";
    for (const char* state : kStateNames) text += std::string(state) + " = \"\"\n";
  }
  return text;
}

Result<Done> writeStarter(const ToolStreams& io, const PrintOptions& opt) {
  // There is no file name to show here, so the command in the text names keys.toml.
  if (opt.output.empty() || opt.output == "-") return writeStandardOutput(io.out, starterText(""));
  // A file that is there, or a link that is (even one that points at nothing yet), is
  // someone's: it is replaced only when asked to.
  struct stat st {};
  // When lstat fails for another reason, such as a missing directory, control goes on to the write
  // below.
  if (!opt.force && ::lstat(opt.output.c_str(), &st) == 0)
    return fileStop(opt.output, "the file is there already; nothing written (--force replaces it)");
  return writeOutput(io, opt, starterText(opt.output));
}

}  // namespace ks::tool
