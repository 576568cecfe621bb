#include "core/printer_emulator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace ks {

namespace {

constexpr long long kInch = kPrinterUnitsPerInch;

constexpr std::uint8_t NUL = 0, BS = 8, HT = 9, LF = 10, FF = 12, CR = 13, SO = 14, SI = 15, DC2 = 18, DC4 = 20,
                       ESC = 27;

long long unitsOfInches(double inches, double fallback) {
  if (!std::isfinite(inches) || inches < 1 || inches > 1000) inches = fallback;
  return std::llround(inches * static_cast<double>(kInch));
}

// The bytes of the stream, read once from the front. A read past the end gives nothing, so
// a sequence cut off by the end is dropped whole.
class Reader {
 public:
  explicit Reader(std::string_view s) : s_(s) {}
  bool more() const { return pos_ < s_.size(); }
  std::optional<std::uint8_t> next() {
    if (pos_ >= s_.size()) return std::nullopt;
    return static_cast<std::uint8_t>(s_[pos_++]);
  }
  void skip(std::size_t n) { pos_ = n >= s_.size() - pos_ ? s_.size() : pos_ + n; }

 private:
  std::string_view s_;
  std::size_t pos_ = 0;
};

enum class BasePitch { Pica, Elite, Fifteen };

class Printer {
 public:
  Printer(const PrinterSetup& setup, const std::function<void(const PrintedSheet&)>& sheetDone)
      : setup_(setup),
        pins24_(setup.head == PrintHead::TwentyFourPin),
        lineWidth_(std::clamp(unitsOfInches(setup.lineWidthInches, 8), kInch, 100 * kInch)),
        sheetDone_(sheetDone) {
    sheet_.length = 11 * kInch;
    initialise();
  }

  void run(std::string_view stream) {
    Reader in(stream);
    if (setup_.maxPages == 0) stop();
    while (!stopped_) {
      auto c = in.next();
      if (!c) break;
      if (*c == ESC) {
        escape(in);
      } else if (*c >= 32 && *c != 127) {
        print(*c);
      } else {
        control(*c);
      }
    }
  }

  // The last sheet goes out when something is printed on it: a stream that ends with a
  // form feed makes no empty sheet after it.
  PrintSummary finish() {
    if (inkOnPage_) handOver();
    return summary_;
  }

 private:
  // ---- state ----
  void initialise() {
    base_ = setup_.panelPitch == 12 ? BasePitch::Elite : BasePitch::Pica;
    condensed_ = false;
    doubleWidth_ = false;
    oneLineDouble_ = false;
    lineSpacing_ = kInch / 6;
    extraSpace_ = 0;
    leftMargin_ = 0;
    rightMargin_ = lineWidth_;
    tabs_.clear();
    tabsSet_ = false;
    x_ = leftMargin_;
    setPageLength(unitsOfInches(setup_.pageLengthInches, 11));
  }

  // Width of one column at the pitch in force, before double width.
  long long column() const {
    switch (base_) {
      case BasePitch::Pica:
        return condensed_ ? kInch * 7 / 120 : kInch / 10;
      case BasePitch::Elite:
        return condensed_ ? kInch / 20 : kInch / 12;
      case BasePitch::Fifteen:
        break;
    }
    return kInch / 15;  // condensed has no smaller step at 15
  }
  int widthScale() const { return doubleWidth_ || oneLineDouble_ ? 2 : 1; }
  long long step() const { return (column() + extraSpace_) * widthScale(); }

  // ---- the carriage and the paper ----
  void carriageReturn() { x_ = leftMargin_; }

  // The paper moves on. A line that would fall off the bottom of the sheet (its baseline
  // at or past the bottom edge) goes to the top of form of the next one, as a form feed
  // would take it: a line at the very edge would print across the perforation, half on
  // each sheet, and a page of the PDF could show neither half.
  void feed(long long distance) {
    y_ += distance;
    if (distance > 0) brokeHere_ = false;
    if (!stopped_ && y_ >= sheet_.length) {
      newSheet();
      y_ = kTopOfFormUnits;
      brokeHere_ = true;
    }
  }
  void reverseFeed(long long distance) { y_ = std::max<long long>(0, y_ - distance); }

  // The paper moves past this sheet: it counts, printed on or not. Only the sheets within
  // the limit may: the limit's last sheet, left empty at the end, is none.
  void newSheet() {
    if (page_ >= setup_.maxPages) {
      stop();
      return;
    }
    handOver();
    ++page_;
    sheet_.index = page_;
    sheet_.length = pageLength_;
    inkOnPage_ = false;
    lowestInk_ = -1;
  }

  void handOver() {
    ++summary_.pages;
    if (sheetDone_) sheetDone_(sheet_);
    sheet_.glyphs.clear();
    sheet_.runs.clear();
  }

  // A new page length holds for the sheet under the head too, unless something is
  // printed on it below the new end already; then it holds from the next sheet on. The
  // top of form stays where it is.
  void setPageLength(long long length) {
    pageLength_ = length;
    if (lowestInk_ < length) {
      sheet_.length = length;
      feed(0);
    }
  }

  void lineFeed(long long distance) {
    oneLineDouble_ = false;
    carriageReturn();
    feed(distance);
  }

  void formFeed() {
    oneLineDouble_ = false;
    carriageReturn();
    // Just moved to this top of form by a line that fell off the sheet before: the form
    // feed that ends such a page has nothing left to do.
    if (brokeHere_ && !inkOnPage_) {
      brokeHere_ = false;
      y_ = kTopOfFormUnits;  // back down from where a reverse feed took the head
      return;
    }
    // Above the top of form (a line carried over from the sheet before) the next top of
    // form is on this same sheet.
    if (y_ >= kTopOfFormUnits) newSheet();
    y_ = kTopOfFormUnits;
  }

  void stop() {
    stopped_ = true;
    summary_.truncated = true;
  }

  // ---- characters ----
  void print(std::uint8_t byte) {
    if (x_ + step() > rightMargin_) lineFeed(lineSpacing_);
    if (stopped_) return;
    const long long advance = step();
    if (byte != ' ') {
      if (summary_.glyphs >= setup_.maxGlyphs || page_ >= setup_.maxPages) {
        stop();
        return;
      }
      put(byte, advance);
      inkOnPage_ = true;
      lowestInk_ = std::max(lowestInk_, y_);
    }
    x_ += advance;
  }

  // The glyph goes on the run before it when it stands on its line at its pitch, width and
  // advance, else it begins a run.
  void put(std::uint8_t byte, long long advance) {
    const long long pitch = column();
    const int scale = widthScale();
    if (sheet_.runs.empty() || sheet_.runs.back().baseline != y_ || sheet_.runs.back().pitch != pitch ||
        sheet_.runs.back().widthScale != scale || sheet_.runs.back().advance != advance)
      sheet_.runs.push_back({static_cast<std::int32_t>(y_), static_cast<std::int32_t>(pitch), scale,
                             static_cast<std::int32_t>(advance), static_cast<std::uint32_t>(sheet_.glyphs.size()), 0});
    sheet_.glyphs.push_back({static_cast<std::int32_t>(kColumnOneUnits + x_), byte});
    ++sheet_.runs.back().count;
    ++summary_.glyphs;
  }

  void backspace() {
    if (x_ - step() >= leftMargin_) x_ -= step();
  }

  void tab() {
    const long long from = x_ - leftMargin_;
    long long to = -1;
    if (!tabsSet_) {
      const long long every = 8 * column();
      to = (from / every + 1) * every;
    } else {
      for (long long t : tabs_)
        if (t > from) {
          to = t;
          break;
        }
    }
    if (to >= 0 && leftMargin_ + to <= rightMargin_) x_ = leftMargin_ + to;
  }

  void control(std::uint8_t c) {
    switch (c) {
      case BS:
        backspace();
        break;
      case HT:
        tab();
        break;
      case LF:
        lineFeed(lineSpacing_);
        break;
      case FF:
        formFeed();
        break;
      case CR:
        carriageReturn();
        break;
      case SO:
        oneLineDouble_ = true;
        break;
      case SI:
        condensed_ = true;
        break;
      case DC2:
        condensed_ = false;
        break;
      case DC4:
        oneLineDouble_ = false;
        break;
      default:
        break;  // the other control codes change nothing that shows on paper
    }
  }

  // ---- escape sequences ----
  // The parameter bytes of a command, read before it acts.
  struct Params {
    std::array<std::uint8_t, 6> byte{};
    unsigned operator[](std::size_t i) const { return byte[i]; }
    // Two bytes from i, low first.
    unsigned word(std::size_t i) const { return byte[i] + 256u * byte[i + 1]; }
  };
  using Action = void (Printer::*)(const Params&, Reader&);
  enum class Heads { Both, NinePin, TwentyFourPin };
  // An ESC command: its byte, the heads that know it, how many parameter bytes follow, and
  // what it does once they are read (nothing that shows: they are only skipped). A command
  // cut off by the end of the stream does nothing.
  struct EscCommand {
    std::uint8_t code;
    Heads heads;
    std::uint8_t params;
    Action act;
  };
  static const EscCommand kEscCommands[];
  const EscCommand* escCommand(std::uint8_t code) const;

  void escape(Reader& in) {
    auto code = in.next();
    if (!code) return;
    const EscCommand* command = escCommand(*code);
    if (!command) return;  // not a command: the ESC and this byte are dropped
    Params p;
    for (std::size_t i = 0; i < command->params; ++i) {
      auto b = in.next();
      if (!b) return;
      p.byte[i] = *b;
    }
    if (command->act) (this->*command->act)(p, in);
  }

  // Vertical units of ESC J, ESC j and ESC 3, and horizontal ones of ESC SP and ESC \.
  long long fineFeed() const { return pins24_ ? kInch / 180 : kInch / 216; }
  long long fineStep() const { return pins24_ ? kInch / 180 : kInch / 120; }

  // Pitch and width.
  void pica(const Params&, Reader&) { base_ = BasePitch::Pica; }
  void elite(const Params&, Reader&) { base_ = BasePitch::Elite; }
  void fifteen(const Params&, Reader&) { base_ = BasePitch::Fifteen; }
  void condensed(const Params&, Reader&) { condensed_ = true; }
  void doubleForLine(const Params&, Reader&) { oneLineDouble_ = true; }
  void doubleWidth(const Params& p, Reader&) {
    doubleWidth_ = (p[0] & 1) != 0;
    if (!doubleWidth_) oneLineDouble_ = false;
  }
  void masterSelect(const Params& p, Reader&) {
    base_ = (p[0] & 1) ? BasePitch::Elite : BasePitch::Pica;
    condensed_ = (p[0] & 4) != 0;
    doubleWidth_ = (p[0] & 32) != 0;
  }
  void extraSpace(const Params& p, Reader&) { extraSpace_ = p[0] * fineStep(); }

  // Line spacing and paper movement.
  void eighthLines(const Params&, Reader&) { lineSpacing_ = kInch / 8; }
  void sevenSeventyTwoLines(const Params&, Reader&) { lineSpacing_ = kInch * 7 / 72; }
  void sixthLines(const Params&, Reader&) { lineSpacing_ = kInch / 6; }
  void fineLines(const Params& p, Reader&) { lineSpacing_ = p[0] * fineFeed(); }
  void coarseLines(const Params& p, Reader&) { lineSpacing_ = p[0] * (pins24_ ? kInch / 60 : kInch / 72); }
  void finestLines(const Params& p, Reader&) {
    if (pins24_) lineSpacing_ = p[0] * (kInch / 360);
  }
  void feedForward(const Params& p, Reader&) { feed(p[0] * fineFeed()); }
  void feedBack(const Params& p, Reader&) { reverseFeed(p[0] * fineFeed()); }
  // ESC C n (n lines) or ESC C NUL n (n inches).
  void pageLength(const Params& p, Reader& in) {
    long long length = 0;
    if (p[0] != 0) {
      length = p[0] * lineSpacing_;
    } else if (auto inches = in.next()) {
      length = *inches * kInch;
    }
    if (length >= kInch && length <= kLongestEscCInches * kInch) setPageLength(length);
  }

  // The carriage.
  void absolutePosition(const Params& p, Reader&) {
    const long long to = leftMargin_ + p.word(0) * (kInch / 60);
    if (to <= rightMargin_) x_ = to;
  }
  void relativePosition(const Params& p, Reader&) {
    const long long by = static_cast<std::int16_t>(p.word(0)) * fineStep();
    if (x_ + by >= leftMargin_ && x_ + by <= rightMargin_) x_ += by;
  }
  void leftMargin(const Params& p, Reader&) {
    const long long at = p[0] * column();
    if (at + column() <= rightMargin_) leftMargin_ = at;  // from the next line on
  }
  void rightMargin(const Params& p, Reader&) {
    const long long at = p[0] * column();
    if (at > leftMargin_ && at <= lineWidth_) rightMargin_ = at;
  }
  void tabStops(const Params&, Reader& in) {
    std::vector<long long> stops;
    for (unsigned v : list(in, 32)) stops.push_back(v * column());
    tabs_ = std::move(stops);
    tabsSet_ = true;
  }
  // Vertical tabs, also those of a channel (ESC b c): not kept, as VT is not acted on.
  void verticalTabs(const Params&, Reader& in) { list(in, 16); }

  void reset(const Params&, Reader&) { initialise(); }

  // Bit images and user characters: the data is never printed as characters.
  void image(const Params& p, Reader& in) { in.skip(p.word(0)); }
  // ESC * m nL nH: 24 pins take 3 bytes a column at densities 32 and up, 6 at 64 and up.
  void imageOfDensity(const Params& p, Reader& in) {
    in.skip(p.word(1) * std::size_t{!pins24_ ? 1u : p[0] >= 64 ? 6u : p[0] >= 32 ? 3u : 1u});
  }
  // ESC ^ m nL nH: two bytes a column.
  void nineBitImage(const Params& p, Reader& in) { in.skip(p.word(1) * std::size_t{2}); }
  // ESC . c v h m nL nH: raster graphics of m rows, each (n + 7) / 8 bytes wide, as they are
  // or run-length coded.
  void raster(const Params& p, Reader& in) {
    const unsigned mode = p[0];
    const std::size_t bytes = std::size_t{p[3]} * ((p.word(4) + 7) / 8);
    if (mode == 0) {
      in.skip(bytes);
    } else if (mode == 1) {
      for (std::size_t done = 0; done < bytes;) {
        auto count = in.next();
        if (!count) return;
        if (*count < 128) {
          in.skip(*count + 1u);
          done += *count + 1u;
        } else {
          in.skip(1);
          done += 257u - *count;
        }
      }
    }
  }
  // ESC & NUL first last, then each pattern.
  void userCharacters(const Params& p, Reader& in) {
    for (unsigned ch = p[1]; ch <= p[2] && in.more(); ++ch) {
      if (!pins24_) {
        in.skip(12);  // attribute and 11 columns
      } else {
        in.skip(1);
        auto width = in.next();
        in.skip(1);
        if (width) in.skip(3u * *width);
      }
    }
  }
  // ESC ( c nL nH and n bytes.
  void extended(const Params& p, Reader& in) { in.skip(p.word(1)); }

  // A list of increasing values ended by NUL (tab stops): at most `most` values; a value
  // not above the one before also ends it.
  std::vector<unsigned> list(Reader& in, std::size_t most) {
    std::vector<unsigned> values;
    while (auto v = in.next()) {
      if (*v == NUL || (!values.empty() && *v <= values.back())) break;
      values.push_back(*v);
      if (values.size() == most) {
        in.next();  // the NUL that ends a full list
        break;
      }
    }
    return values;
  }

  const PrinterSetup setup_;
  const bool pins24_;
  const long long lineWidth_;
  const std::function<void(const PrintedSheet&)>& sheetDone_;
  PrintedSheet sheet_;  // the sheet under the head, its length and what is printed on it
  PrintSummary summary_;
  bool stopped_ = false;

  BasePitch base_ = BasePitch::Pica;
  bool condensed_ = false;
  bool doubleWidth_ = false;    // ESC W, ESC !
  bool oneLineDouble_ = false;  // SO, ESC SO: up to the end of the line
  long long lineSpacing_ = kInch / 6;
  long long extraSpace_ = 0;
  long long leftMargin_ = 0;
  long long rightMargin_ = 0;
  std::vector<long long> tabs_;        // the stops ESC D set, once tabsSet_
  bool tabsSet_ = false;               // none set: every 8 columns
  long long pageLength_ = 11 * kInch;  // of the sheets to come
  bool brokeHere_ = false;             // the head came to this top of form by a line that fell off
  long long lowestInk_ = -1;           // the lowest baseline printed on it

  std::size_t page_ = 0;
  bool inkOnPage_ = false;
  long long x_ = 0;                // from column 1
  long long y_ = kTopOfFormUnits;  // from the top edge of the sheet
};

// Every command with its parameter bytes, so none of them is printed. Emphasis, underline,
// italics, proportional spacing and the like take their bytes and show nothing.
const Printer::EscCommand Printer::kEscCommands[] = {
    // Pitch and width.
    {'P', Heads::Both, 0, &Printer::pica},
    {'M', Heads::Both, 0, &Printer::elite},
    {'g', Heads::Both, 0, &Printer::fifteen},
    {SI, Heads::Both, 0, &Printer::condensed},
    {SO, Heads::Both, 0, &Printer::doubleForLine},
    {'W', Heads::Both, 1, &Printer::doubleWidth},
    {'!', Heads::Both, 1, &Printer::masterSelect},
    {' ', Heads::Both, 1, &Printer::extraSpace},
    // Line spacing and paper movement.
    {'0', Heads::Both, 0, &Printer::eighthLines},
    {'1', Heads::Both, 0, &Printer::sevenSeventyTwoLines},
    {'2', Heads::Both, 0, &Printer::sixthLines},
    {'3', Heads::Both, 1, &Printer::fineLines},
    {'A', Heads::Both, 1, &Printer::coarseLines},
    {'+', Heads::Both, 1, &Printer::finestLines},
    {'J', Heads::Both, 1, &Printer::feedForward},
    {'j', Heads::Both, 1, &Printer::feedBack},
    {'C', Heads::Both, 1, &Printer::pageLength},
    // The carriage.
    {'$', Heads::Both, 2, &Printer::absolutePosition},
    {'\\', Heads::Both, 2, &Printer::relativePosition},
    {'l', Heads::Both, 1, &Printer::leftMargin},
    {'Q', Heads::Both, 1, &Printer::rightMargin},
    {'D', Heads::Both, 0, &Printer::tabStops},
    {'B', Heads::Both, 0, &Printer::verticalTabs},
    {'b', Heads::Both, 1, &Printer::verticalTabs},
    {'@', Heads::Both, 0, &Printer::reset},
    // Bit images and user characters.
    {'K', Heads::Both, 2, &Printer::image},
    {'L', Heads::Both, 2, &Printer::image},
    {'Y', Heads::Both, 2, &Printer::image},
    {'Z', Heads::Both, 2, &Printer::image},
    {'*', Heads::Both, 3, &Printer::imageOfDensity},
    {'^', Heads::NinePin, 3, &Printer::nineBitImage},
    {'.', Heads::TwentyFourPin, 6, &Printer::raster},
    {'&', Heads::Both, 3, &Printer::userCharacters},
    {'(', Heads::TwentyFourPin, 3, &Printer::extended},
    // Commands that show nothing here.
    {'#', Heads::Both, 0, nullptr},
    {'4', Heads::Both, 0, nullptr},
    {'5', Heads::Both, 0, nullptr},
    {'6', Heads::Both, 0, nullptr},
    {'7', Heads::Both, 0, nullptr},
    {'8', Heads::Both, 0, nullptr},
    {'9', Heads::Both, 0, nullptr},
    {'<', Heads::Both, 0, nullptr},
    {'=', Heads::Both, 0, nullptr},
    {'>', Heads::Both, 0, nullptr},
    {'E', Heads::Both, 0, nullptr},
    {'F', Heads::Both, 0, nullptr},
    {'G', Heads::Both, 0, nullptr},
    {'H', Heads::Both, 0, nullptr},
    {'O', Heads::Both, 0, nullptr},
    {'T', Heads::Both, 0, nullptr},
    {25, Heads::Both, 1, nullptr},
    {'%', Heads::Both, 1, nullptr},
    {'-', Heads::Both, 1, nullptr},
    {'/', Heads::Both, 1, nullptr},
    {'I', Heads::Both, 1, nullptr},
    {'N', Heads::Both, 1, nullptr},
    {'R', Heads::Both, 1, nullptr},
    {'S', Heads::Both, 1, nullptr},
    {'U', Heads::Both, 1, nullptr},
    {'a', Heads::Both, 1, nullptr},
    {'i', Heads::Both, 1, nullptr},
    {'k', Heads::Both, 1, nullptr},
    {'m', Heads::Both, 1, nullptr},
    {'p', Heads::Both, 1, nullptr},
    {'q', Heads::Both, 1, nullptr},
    {'r', Heads::Both, 1, nullptr},
    {'s', Heads::Both, 1, nullptr},
    {'t', Heads::Both, 1, nullptr},
    {'w', Heads::Both, 1, nullptr},
    {'x', Heads::Both, 1, nullptr},
    {'?', Heads::Both, 2, nullptr},
    {'e', Heads::Both, 2, nullptr},
    {'f', Heads::Both, 2, nullptr},
    {':', Heads::Both, 3, nullptr},
    {'c', Heads::TwentyFourPin, 2, nullptr},
    {'X', Heads::TwentyFourPin, 3, nullptr},
};

// The command of a byte for this print head, found through an index of all 256 bytes.
const Printer::EscCommand* Printer::escCommand(std::uint8_t code) const {
  using Index = std::array<const EscCommand*, 256>;
  auto indexFor = [](bool pins24) {
    Index index{};
    for (const EscCommand& c : kEscCommands)
      if (c.heads == Heads::Both || (c.heads == Heads::TwentyFourPin) == pins24) index[c.code] = &c;
    return index;
  };
  static const Index nine = indexFor(false), twentyFour = indexFor(true);
  return (pins24_ ? twentyFour : nine)[code];
}

}  // namespace

PrintSummary emulatePrinter(std::string_view stream, const PrinterSetup& setup,
                            const std::function<void(const PrintedSheet&)>& sheetDone) {
  Printer printer(setup, sheetDone);
  printer.run(stream);
  return printer.finish();
}

std::vector<std::string> sheetLines(const PrintedSheet& sheet) {
  // Every glyph by its run and its place among the sheet's, sorted top to bottom and then
  // left to right; glyphs at one place stay in the order they were printed.
  struct Ref {
    std::uint32_t run, glyph;
  };
  std::vector<Ref> order;
  order.reserve(sheet.glyphs.size());
  for (std::size_t r = 0; r < sheet.runs.size(); ++r)
    for (std::uint32_t g = sheet.runs[r].first; g < sheet.runs[r].first + sheet.runs[r].count; ++g)
      order.push_back({static_cast<std::uint32_t>(r), g});
  auto baselineOf = [&](Ref a) { return sheet.runs[a.run].baseline; };
  auto leftOf = [&](Ref a) { return sheet.glyphs[a.glyph].left; };
  std::stable_sort(order.begin(), order.end(), [&](Ref a, Ref b) {
    return baselineOf(a) != baselineOf(b) ? baselineOf(a) < baselineOf(b) : leftOf(a) < leftOf(b);
  });

  std::vector<std::string> lines;
  long long baseline = -1;
  // The glyph placed last on this line: where it stands, its cell, its own column and the
  // column of the line it went to. At one pitch a glyph goes to its own column moved by
  // `shift`: nothing at first; after a change of pitch, as far as puts the first glyph at
  // the new pitch as many blanks after the one before as fit between them.
  long long lastLeft = 0, lastCell = 0, lastOwn = 0, shift = 0;
  long long lastColumn = 0;
  for (Ref ref : order) {
    const GlyphRun& run = sheet.runs[ref.run];
    const SheetGlyph& g = sheet.glyphs[ref.glyph];
    const long long cell = run.pitch * run.widthScale;
    const long long own = std::max<long long>(0, (g.left - kColumnOneUnits) / cell);
    long long column = own;
    if (run.baseline != baseline) {
      baseline = run.baseline;
      shift = 0;
      lines.emplace_back();
    } else if (g.left == lastLeft || (cell == lastCell && own == lastOwn)) {
      column = lastColumn;
    } else if (cell == lastCell) {
      column = std::max(own + shift, lastColumn + 1);
    } else {
      const long long blanks = std::max<long long>(0, g.left - (lastLeft + lastCell)) / cell;
      column = lastColumn + 1 + blanks;
      shift = column - own;
    }
    std::string& row = lines.back();
    const auto at = static_cast<std::size_t>(column);
    if (row.size() <= at) row.resize(at + 1, ' ');
    row[at] = static_cast<char>(g.byte);
    lastLeft = g.left;
    lastCell = cell;
    lastOwn = own;
    lastColumn = column;
  }
  return lines;
}

}  // namespace ks
