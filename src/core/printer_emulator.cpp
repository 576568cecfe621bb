#include "core/printer_emulator.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace ks {

namespace {

constexpr long long kInch = kPrinterUnitsPerInch;

constexpr std::uint8_t NUL = 0, BS = 8, HT = 9, LF = 10, FF = 12, CR = 13, SO = 14, SI = 15,
                       DC2 = 18, DC4 = 20, ESC = 27;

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
  // Two bytes, low first.
  std::optional<unsigned> word() {
    auto lo = next();
    auto hi = next();
    if (!lo || !hi) return std::nullopt;
    return *lo + 256u * *hi;
  }
  void skip(std::size_t n) { pos_ = n >= s_.size() - pos_ ? s_.size() : pos_ + n; }

 private:
  std::string_view s_;
  std::size_t pos_ = 0;
};

enum class BasePitch { Pica, Elite, Fifteen };

class Printer {
 public:
  explicit Printer(const PrinterSetup& setup)
      : setup_(setup),
        pins24_(setup.head == PrintHead::TwentyFourPin),
        lineWidth_(std::clamp(unitsOfInches(setup.lineWidthInches, 8), kInch, 100 * kInch)) {
    out_.pageLengths.push_back(sheetLength_);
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

  PrintedPages finish() {
    std::size_t sheets = page_ + (inkOnPage_ && page_ < setup_.maxPages ? 1 : 0);
    out_.pageLengths.resize(std::min(sheets, out_.pageLengths.size()));
    return std::move(out_);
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
      case BasePitch::Pica: return condensed_ ? kInch * 7 / 120 : kInch / 10;
      case BasePitch::Elite: return condensed_ ? kInch / 20 : kInch / 12;
      case BasePitch::Fifteen: break;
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
    if (!stopped_ && y_ >= sheetLength_) {
      newSheet();
      y_ = kTopOfFormUnits;
      brokeHere_ = true;
    }
  }
  void reverseFeed(long long distance) { y_ = std::max<long long>(0, y_ - distance); }

  void newSheet() {
    ++page_;
    inkOnPage_ = false;
    lowestInk_ = -1;
    sheetLength_ = pageLength_;
    if (page_ >= setup_.maxPages) {
      stop();
      return;
    }
    out_.pageLengths.push_back(sheetLength_);
  }

  // A new page length holds for the sheet under the head too, unless something is
  // printed on it below the new end already; then it holds from the next sheet on. The
  // top of form stays where it is.
  void setPageLength(long long length) {
    pageLength_ = length;
    if (lowestInk_ < length) {
      sheetLength_ = length;
      out_.pageLengths.back() = length;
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
      return;
    }
    // Above the top of form (a line carried over from the sheet before) the next top of
    // form is on this same sheet.
    if (y_ >= kTopOfFormUnits) newSheet();
    y_ = kTopOfFormUnits;
  }

  void stop() {
    stopped_ = true;
    out_.truncated = true;
  }

  // ---- characters ----
  void print(std::uint8_t byte) {
    if (x_ + step() > rightMargin_) lineFeed(lineSpacing_);
    if (stopped_) return;
    const long long advance = step();
    if (byte != ' ') {
      if (out_.glyphs.size() >= setup_.maxGlyphs) {
        stop();
        return;
      }
      out_.glyphs.push_back({page_, byte, kColumnOneUnits + x_, y_, advance, widthScale(), column()});
      inkOnPage_ = true;
      lowestInk_ = std::max(lowestInk_, y_);
    }
    x_ += advance;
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
      case BS: backspace(); break;
      case HT: tab(); break;
      case LF: lineFeed(lineSpacing_); break;
      case FF: formFeed(); break;
      case CR: carriageReturn(); break;
      case SO: oneLineDouble_ = true; break;
      case SI: condensed_ = true; break;
      case DC2: condensed_ = false; break;
      case DC4: oneLineDouble_ = false; break;
      default: break;  // the other control codes change nothing that shows on paper
    }
  }

  // ---- escape sequences ----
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

  // Bit-image data of `columns` columns, `bytesPerColumn` bytes each: never printed.
  static void skipImage(Reader& in, std::optional<unsigned> columns, std::size_t bytesPerColumn) {
    if (columns) in.skip(*columns * bytesPerColumn);
  }

  // ESC . c v h m nL nH: raster graphics of m rows, each (n + 7) / 8 bytes wide, as they are
  // or run-length coded.
  static void skipRaster(Reader& in) {
    auto mode = in.next();
    in.skip(2);
    auto rows = in.next();
    auto dots = in.word();
    if (!mode || !rows || !dots) return;
    const std::size_t bytes = std::size_t{*rows} * ((*dots + 7) / 8);
    if (*mode == 0) {
      in.skip(bytes);
    } else if (*mode == 1) {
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

  void escape(Reader& in) {
    auto code = in.next();
    if (!code) return;
    auto arg = [&] { return in.next(); };
    switch (*code) {
      // Pitch and width.
      case 'P': base_ = BasePitch::Pica; break;
      case 'M': base_ = BasePitch::Elite; break;
      case 'g': base_ = BasePitch::Fifteen; break;
      case SI: condensed_ = true; break;
      case SO: oneLineDouble_ = true; break;
      case 'W':
        if (auto n = arg()) {
          doubleWidth_ = (*n & 1) != 0;
          if (!doubleWidth_) oneLineDouble_ = false;
        }
        break;
      case '!':
        if (auto n = arg()) {
          base_ = (*n & 1) ? BasePitch::Elite : BasePitch::Pica;
          condensed_ = (*n & 4) != 0;
          doubleWidth_ = (*n & 32) != 0;
        }
        break;
      case ' ':
        if (auto n = arg()) extraSpace_ = *n * (pins24_ ? kInch / 180 : kInch / 120);
        break;

      // Line spacing and paper movement.
      case '0': lineSpacing_ = kInch / 8; break;
      case '1': lineSpacing_ = kInch * 7 / 72; break;
      case '2': lineSpacing_ = kInch / 6; break;
      case '3':
        if (auto n = arg()) lineSpacing_ = *n * (pins24_ ? kInch / 180 : kInch / 216);
        break;
      case 'A':
        if (auto n = arg()) lineSpacing_ = *n * (pins24_ ? kInch / 60 : kInch / 72);
        break;
      case '+':
        if (auto n = arg(); n && pins24_) lineSpacing_ = *n * (kInch / 360);
        break;
      case 'J':
        if (auto n = arg()) feed(*n * (pins24_ ? kInch / 180 : kInch / 216));
        break;
      case 'j':
        if (auto n = arg()) reverseFeed(*n * (pins24_ ? kInch / 180 : kInch / 216));
        break;
      case 'C':
        if (auto n = arg()) {
          long long length = 0;
          if (*n != 0) {
            length = *n * lineSpacing_;
          } else if (auto inches = arg()) {
            length = *inches * kInch;
          }
          if (length >= kInch) setPageLength(length);
        }
        break;

      // The carriage.
      case '$':
        if (auto n = in.word()) {
          const long long to = leftMargin_ + *n * (kInch / 60);
          if (to <= rightMargin_) x_ = to;
        }
        break;
      case '\\':
        if (auto n = in.word()) {
          const long long by = static_cast<std::int16_t>(*n) * (pins24_ ? kInch / 180 : kInch / 120);
          if (x_ + by >= leftMargin_ && x_ + by <= rightMargin_) x_ += by;
        }
        break;
      case 'l':
        if (auto n = arg()) {
          const long long at = *n * column();
          if (at + column() <= rightMargin_) leftMargin_ = at;  // from the next line on
        }
        break;
      case 'Q':
        if (auto n = arg()) {
          const long long at = *n * column();
          if (at > leftMargin_ && at <= lineWidth_) rightMargin_ = at;
        }
        break;
      case 'D': {
        std::vector<long long> stops;
        for (unsigned v : list(in, 32)) stops.push_back(v * column());
        tabs_ = std::move(stops);
        tabsSet_ = true;
        break;
      }
      case 'B': list(in, 16); break;  // vertical tabs: not kept (VT is not acted on)
      case 'b':                       // vertical tabs of a channel
        if (arg()) list(in, 16);
        break;

      case '@': initialise(); break;

      // Bit images: the data is never printed as characters.
      case 'K':
      case 'L':
      case 'Y':
      case 'Z': skipImage(in, in.word(), 1); break;
      case '*': {
        auto m = arg();
        auto n = in.word();
        if (m) skipImage(in, n, !pins24_ ? 1 : *m >= 64 ? 6 : *m >= 32 ? 3 : 1);
        break;
      }
      case '^':
        if (!pins24_) {
          in.skip(1);
          skipImage(in, in.word(), 2);
        }
        break;
      case '.':
        if (pins24_) skipRaster(in);
        break;
      case '&': {  // user-defined characters: ESC & NUL first last, then each pattern
        in.skip(1);
        auto first = arg();
        auto last = arg();
        if (!first || !last) break;
        for (int ch = *first; ch <= *last && in.more(); ++ch) {
          if (!pins24_) {
            in.skip(12);  // attribute and 11 columns
          } else {
            in.skip(1);
            auto width = arg();
            in.skip(1);
            if (width) in.skip(3u * *width);
          }
        }
        break;
      }
      case '(':  // ESC ( c nL nH and n bytes
        if (pins24_) {
          in.skip(1);
          if (auto n = in.word()) in.skip(*n);
        }
        break;

      // Everything else with its parameter bytes, so none of them is printed.
      case '#': case '4': case '5': case '6': case '7': case '8': case '9': case '<':
      case '=': case '>': case 'E': case 'F': case 'G': case 'H': case 'O': case 'T':
        break;
      case 25: case '%': case '-': case '/': case 'I': case 'N': case 'R': case 'S':
      case 'U': case 'a': case 'i': case 'k': case 'm': case 'p': case 'q': case 'r':
      case 's': case 't': case 'w': case 'x':
        in.skip(1);
        break;
      case '?': case 'e': case 'f': in.skip(2); break;
      case ':': in.skip(3); break;
      case 'c':
        if (pins24_) in.skip(2);
        break;
      case 'X':
        if (pins24_) in.skip(3);
        break;
      default: break;  // not a command: the ESC and this byte are dropped
    }
  }

  const PrinterSetup setup_;
  const bool pins24_;
  const long long lineWidth_;
  PrintedPages out_;
  bool stopped_ = false;

  BasePitch base_ = BasePitch::Pica;
  bool condensed_ = false;
  bool doubleWidth_ = false;     // ESC W, ESC !
  bool oneLineDouble_ = false;   // SO, ESC SO: up to the end of the line
  long long lineSpacing_ = kInch / 6;
  long long extraSpace_ = 0;
  long long leftMargin_ = 0;
  long long rightMargin_ = 0;
  std::vector<long long> tabs_;  // the stops ESC D set, once tabsSet_
  bool tabsSet_ = false;         // none set: every 8 columns
  long long pageLength_ = 11 * kInch;   // of the sheets to come
  long long sheetLength_ = 11 * kInch;  // of the sheet under the head
  bool brokeHere_ = false;  // the head came to this top of form by a line that fell off
  long long lowestInk_ = -1;            // the lowest baseline printed on it

  std::size_t page_ = 0;
  bool inkOnPage_ = false;
  long long x_ = 0;                  // from column 1
  long long y_ = kTopOfFormUnits;    // from the top edge of the sheet
};

}  // namespace

PrintedPages emulatePrinter(std::string_view stream, const PrinterSetup& setup) {
  Printer printer(setup);
  printer.run(stream);
  return printer.finish();
}

std::vector<std::string> pageLines(const PrintedPages& pages, std::size_t page) {
  std::map<long long, std::string> rows;
  for (const PrintedGlyph& g : pages.glyphs) {
    if (g.page != page) continue;
    const long long cell = g.pitch * g.widthScale;
    const auto col = static_cast<std::size_t>(std::max<long long>(0, (g.left - kColumnOneUnits) / cell));
    std::string& row = rows[g.baseline];
    if (row.size() <= col) row.resize(col + 1, ' ');
    row[col] = static_cast<char>(g.byte);
  }
  std::vector<std::string> lines;
  for (auto& [baseline, text] : rows) lines.push_back(std::move(text));
  return lines;
}

}  // namespace ks
