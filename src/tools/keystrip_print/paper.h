#pragma once
// The papers keystrip-print lays its pages out on, with their names and sizes.
#include <string_view>

namespace ks::tool {

enum class Paper { A4, Letter };

// The paper as --paper names it: "a4", "letter".
std::string_view paperName(Paper paper);

// The sheet of each paper, in inches (A4 is 210 x 297 mm). Its height is also the stream
// input's page length unless --page-length gives a shorter one.
struct PaperInches {
  double width;
  double height;
};
PaperInches paperInchesOf(Paper paper);

}  // namespace ks::tool
