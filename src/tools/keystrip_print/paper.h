#pragma once
// The papers keystrip-print lays its pages out on, with their names and sizes: A4 and
// letter, and every other size libpaper knows.
#include <optional>
#include <string>
#include <string_view>

namespace ks::tool {

// A sheet of paper by the name libpaper gives it ("a4", "letter", "a5", "legal"), its size
// in inches, and whether it is a size of whole millimetres (the ISO papers), which users
// measure in millimetres; the others (letter, legal) are measured in inches.
struct Paper {
  std::string name;
  double widthInches;
  double heightInches;
  bool metric;
  bool operator==(const Paper&) const = default;

  static const Paper A4;
  static const Paper Letter;
};

// libpaper's table, read from its making (paperinit) until it goes (paperdone).
class PaperTable {
 public:
  PaperTable();
  ~PaperTable();
  PaperTable(const PaperTable&) = delete;
  PaperTable& operator=(const PaperTable&) = delete;
};

// The paper as --paper names it: "a4", "letter".
std::string_view paperName(const Paper& paper);
// The paper as a sentence names it: "A4", "A5", "letter", "legal".
std::string shownPaperName(const Paper& paper);

// A paper libpaper knows by its name, in any letter case; nothing for another name.
std::optional<Paper> paperNamed(std::string_view name);
// The paper of a size in whole millimetres, as the locale and printers give it: the known
// paper that size rounds to, else a paper of just that size.
Paper paperOfMillimetres(int widthMm, int heightMm);

// The sheet of each paper, in inches (A4 is 210 x 297 mm). Its height is also the stream
// input's page length unless --page-length gives a shorter one.
struct PaperInches {
  double width;
  double height;
};
PaperInches paperInchesOf(const Paper& paper);

}  // namespace ks::tool
