#include "core/render.h"

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <utility>

#include "core/text.h"

namespace ks {

namespace {

// The kinds of line the drawing is made of.
enum class Kind { Empty, Spacing, Frame, Window, WindowEdge, KeyRule, OuterEdge, Legends, Name, X1, X2, X3, X4 };

struct Item {
  Kind kind;
  int left = 0, right = 0;  // the legend indexes of a legend row
};

// The drawing below the top edge, block by block, in the notation it was laid out in:
// e empty line, s spacing line, F frame line, W window line, WE window edge, K key rule,
// O outer edge, R(i,j) legend row with centred legends i and j, N name line, X1..X4 the
// explanation lines. The spacing lines only count at 1/72 inch, so at either spacing the
// key pairs stand about three quarters of an inch apart.
constexpr std::array<std::string_view, 7> kBlocks = {
    // top of the frame and of the window
    "e e s e F s e e s WE W s e e s W e s W",
    // keys F1 and F2
    "R(1,2) s e e s W e s e W s R(11,12) e e s W e s e W s R(21,22) e s W e s e W s e R(31,32) s e W s e e s W e "
    "s e K",
    // keys F3 and F4
    "s W e s e W s e e s W e s e R(3,4) s W e s e W s e R(13,14) s e W s e e s W e s R(23,24) e s W e s e W s e "
    "R(33,34) s W e s e e s W e s K",
    // keys F5 and F6
    "W s e e s W e s e e s W e s R(5,6) W s e e s W e s e R(15,16) s W e s e W s e R(25,26) s W e s e W s e e s "
    "R(35,36) W s e e s W e s K",
    // keys F7 and F8
    "W s e e s e W s e e s W e s e R(7,8) s W e s e W s e R(17,18) s W e s e W s e e s R(27,28) W s e e s W e s e "
    "R(37,38) s W e s e W s e K",
    // keys F9 and F10, bottom of the window
    "s W e s e W s e e s e W s e R(9,10) s W e s e W s e e s e R(19,20) s W e s W e s e W s R(29,30) e s e W s e "
    "e s W R(39,40) s e W s e e s e W s e WE",
    // program name, explanation, bottom of the frame
    "s F e s e F s e e s N F s e e s F X1 s e e s F e s X2 F s e e s F e s X3 e s F e s e X4 s e e s F e s O",
};

Item parseItem(std::string_view word) {
  static constexpr std::pair<std::string_view, Kind> kNames[] = {
      {"e", Kind::Empty},       {"s", Kind::Spacing}, {"F", Kind::Frame},     {"W", Kind::Window},
      {"WE", Kind::WindowEdge}, {"K", Kind::KeyRule}, {"O", Kind::OuterEdge}, {"N", Kind::Name},
      {"X1", Kind::X1},         {"X2", Kind::X2},     {"X3", Kind::X3},       {"X4", Kind::X4},
  };
  for (const auto& [name, kind] : kNames) {
    if (word == name) return Item{kind};
  }
  // R(i,j)
  if (word.size() >= 6 && word.substr(0, 2) == "R(" && word.back() == ')') {
    std::string_view inside = word.substr(2, word.size() - 3);
    auto comma = inside.find(',');
    auto number = [](std::string_view s) {
      int n = 0;
      for (char c : s) {
        if (c < '0' || c > '9') throw std::logic_error("bad legend index in the block table");
        n = n * 10 + (c - '0');
      }
      return n;
    };
    if (comma != std::string_view::npos) {
      int i = number(inside.substr(0, comma)), j = number(inside.substr(comma + 1));
      if (i >= 1 && i <= kLegends && j >= 1 && j <= kLegends) return Item{Kind::Legends, i, j};
    }
  }
  throw std::logic_error("unknown line kind in the block table");
}

std::vector<Item> parseBlocks() {
  std::vector<Item> items;
  for (std::string_view block : kBlocks) {
    std::size_t pos = 0;
    while (pos < block.size()) {
      std::size_t end = block.find(' ', pos);
      if (end == std::string_view::npos) end = block.size();
      if (end > pos) items.push_back(parseItem(block.substr(pos, end - pos)));
      pos = end + 1;
    }
  }
  return items;
}

const std::vector<Item>& drawing() {
  static const std::vector<Item> items = parseBlocks();
  return items;
}

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
std::string dashes(int n) { return std::string(static_cast<std::size_t>(n), '-'); }

class Drawer {
 public:
  explicit Drawer(const TemplateData& tpl, const PrinterCodes& codes)
      : codes_(codes), g_(printSizeOf(tpl.printSizeCode).geometry), legends_(legendPresent(tpl)) {
    // In legend order: the left cell of a row, then its right cell.
    for (int i = 1; i <= kLegends; ++i) {
      auto k = static_cast<std::size_t>(i);
      centred_[k] = centreText(tpl.legend[k], legendMax(tpl, i));
    }
    nameField_ = centreText(tpl.programName, 40);
  }

  // The line of an item; none for a spacing line at a spacing other than 72.
  std::optional<PrintedLine> line(const Item& item) const {
    PrintedLine out{LineRole::Body, {}, false};
    const int inner = g_.inner();
    switch (item.kind) {
      case Kind::Empty:
        break;
      case Kind::Spacing:
        if (codes_.lineSpacing != 72) return std::nullopt;
        out.spacing = true;
        break;
      case Kind::OuterEdge:
        out.bytes = blanks(11) + dashes(inner);
        break;
      case Kind::Frame:
        out.bytes = frame();
        break;
      case Kind::WindowEdge:
        out.bytes = blanks(10) + "|" + blanks(g_.leftCell + 1) + dashes(g_.window) + blanks(1 + g_.rightCell) + "|";
        break;
      case Kind::Window:
        out.bytes = blanks(10) + "|" + blanks(g_.leftCell) + "|" + blanks(g_.window) + "|" + blanks(g_.rightCell) + "|";
        break;
      case Kind::KeyRule:
        out.bytes = blanks(11) + dashes(g_.leftCell) + blanks(g_.window + 2) + dashes(g_.rightCell);
        break;
      case Kind::Legends:
        out.bytes = blanks(11) + centred_[static_cast<std::size_t>(item.left)] + "|" + blanks(g_.window) + "|" +
                    centred_[static_cast<std::size_t>(item.right)] + "|";
        break;
      case Kind::Name:
        out.bytes = blanks(12) + nameField_;
        break;
      case Kind::X1:
      case Kind::X2:
      case Kind::X3:
        // A template without legends is left blank to be filled in by hand.
        if (legends_)
          out.bytes = blanks(g_.explanation) + std::string(kExplanationLines[static_cast<std::size_t>(
                                                   static_cast<int>(item.kind) - static_cast<int>(Kind::X1))]);
        break;
      case Kind::X4:
        if (!legends_) {
          out.bytes = frame();
          break;
        }
        {
          const int indent = g_.explanation - 11;  // the four texts begin in one column
          const int text = static_cast<int>(kExplanationLines[3].size());
          out.bytes = blanks(10) + "|" + blanks(indent) + std::string(kExplanationLines[3]) +
                      blanks(inner - indent - text) + "|";
        }
        break;
    }
    return out;
  }

 private:
  std::string frame() const { return blanks(10) + "|" + blanks(g_.inner()) + "|"; }

  const PrinterCodes& codes_;
  DrawingGeometry g_;
  std::array<std::string, 41> centred_{};
  std::string nameField_;
  bool legends_;
};

const PitchEntry& entryOrNone(const PrinterCodes& codes, int entry) {
  static const PitchEntry kNone{};
  // Entry 0 stands for "nothing printed yet" and never sends anything.
  if (entry < 1 || entry > 3) return kNone;
  return codes.entry[static_cast<std::size_t>(entry)];
}

}  // namespace

bool legendPresent(const TemplateData& tpl) {
  for (int i = 1; i <= kLegends; ++i) {
    if (!tpl.legend[static_cast<std::size_t>(i)].empty()) return true;
  }
  return false;
}

std::vector<PrintedLine> renderLines(const TemplateData& tpl, const PrinterCodes& codes, int previousPitchEntry) {
  const PitchEntry& previous = entryOrNone(codes, previousPitchEntry);
  const PitchEntry& current = entryOrNone(codes, pitchEntryOf(tpl.printSizeCode));
  const Drawer drawer(tpl, codes);

  std::vector<PrintedLine> lines;
  lines.push_back({LineRole::ResetString, previous.reset});
  lines.push_back({LineRole::Heading, std::string(kHeadingText)});
  for (int i = 0; i < 6; ++i) lines.push_back({LineRole::HeadingGap, {}});
  lines.push_back({LineRole::StartString, current.start});
  lines.push_back(*drawer.line(Item{Kind::OuterEdge}));
  for (const Item& item : drawing()) {
    if (auto line = drawer.line(item)) lines.push_back(std::move(*line));
  }
  lines.push_back({LineRole::EndString, current.end});
  return lines;
}

std::string streamBytes(const std::vector<PrintedLine>& lines) {
  std::string out;
  for (const PrintedLine& l : lines) {
    out += l.bytes;
    out += "\r\n";
  }
  return out;
}

}  // namespace ks
