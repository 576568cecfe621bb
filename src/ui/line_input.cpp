/*
 * Reads one line of text on a fixed screen row and returns it only once it can be taken. lineInput
 * runs the loop: it draws the prompt, lets typeLine collect keys up to Enter, has takeLine turn
 * the raw line into a text, then asks the caller's check, if there is one. A refusal from either
 * shows the message and starts again with an empty line.
 */
#include "ui/line_input.h"

#include <algorithm>

#include "ui/kit.h"

namespace ks {

using namespace std::chrono_literals;

namespace {

constexpr int kLastRow = 24;  // row 25 is the bottom of the boxes
constexpr int kRowWidth = kLineInputLastCol - kLineInputPromptCol + 1;

bool isSpace(char c) { return c == ' '; }

void prompt(Ui& ui, int row) {
  blankAt(ui, row, kLineInputPromptCol, kRowWidth);
  writeAt(ui, row, kLineInputPromptCol, "? ");
}

// Each character fills one column: a tab is shown as one blank, while the line itself keeps the
// tab. So pos gives the cursor column directly: pos 3 is column 49, and after the full 33
// characters the cursor stands at column 79, just short of the border.
void echo(Ui& ui, int row, const std::string& line, std::size_t pos) {
  std::string shown = line;
  std::replace(shown.begin(), shown.end(), '\t', ' ');
  blankAt(ui, row, kLineInputEchoCol, kLineInputMax);
  writeAt(ui, row, kLineInputEchoCol, shown);
  ui.scr().moveTo(row, kLineInputEchoCol + static_cast<int>(pos));
}

// One line as typed, up to Enter.
std::string typeLine(Ui& ui, int row) {
  std::string line;
  std::size_t pos = 0;
  for (;;) {
    echo(ui, row, line, pos);
    const Key k = ui.con.waitKey();
    if (k == kEnter) return line;
    if (k == kBackspace) {
      if (pos > 0) line.erase(--pos, 1);
    } else if (k == kEscape) {
      line.clear();
      pos = 0;
    } else if (k.extended()) {
      switch (k.scan) {
        case scan::Left:
          if (pos > 0) --pos;
          break;
        case scan::Right:
          if (pos < line.size()) ++pos;
          break;
        case scan::Home:
          pos = 0;
          break;
        case scan::End:
          pos = line.size();
          break;
        case scan::Del:
          if (pos < line.size()) line.erase(pos, 1);
          break;
        default:
          break;
      }
    } else if (k.code >= 32 || k.code == '\t') {
      // A full line takes no more characters; they are dropped without a sound.
      if (static_cast<int>(line.size()) < kLineInputMax) line.insert(pos++, 1, static_cast<char>(k.code));
    }
  }
}

}  // namespace

std::optional<std::string> takeLine(std::string_view line) {
  std::size_t first = line.find_first_not_of(" \t");
  // A blank line counts as taken, with an empty text, so it is the caller's check that decides
  // about it.
  if (first == std::string_view::npos) return std::string();
  line.remove_prefix(first);
  std::string_view text;
  if (line.front() == '"') {
    line.remove_prefix(1);
    const std::size_t close = line.find('"');
    // Without a closing quote, close is npos and substr takes the whole rest, trailing blanks
    // included. After a closing quote only blanks may follow: a letter or even a tab there gives
    // nothing.
    text = line.substr(0, close);
    if (close != std::string_view::npos) {
      std::string_view after = line.substr(close + 1);
      if (!std::all_of(after.begin(), after.end(), isSpace)) return std::nullopt;
    }
  } else {
    text = line;
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  }
  // Quotes do not protect a comma; the quoted form is refused for it too.
  if (text.find(',') != std::string_view::npos) return std::nullopt;
  return std::string(text);
}

std::string lineInput(Ui& ui, int row, const std::function<bool(std::string_view)>& accept) {
  Screen& s = ui.scr();
  normalColours(ui);
  const bool roomBelow = row < kLastRow;
  bool messageShown = false;
  for (;;) {
    prompt(ui, row);
    s.showCursor(true);
    const std::string line = typeLine(ui, row);
    s.showCursor(false);
    std::optional<std::string> text = takeLine(line);
    if (text && (!accept || accept(*text))) {
      if (messageShown) blankAt(ui, row + 1, kLineInputPromptCol, kRowWidth);
      s.moveTo(std::min(row + 1, kLastRow), 1);
      return *text;
    }
    if (roomBelow) {
      // The message stays below the new prompt until a line is taken.
      blankAt(ui, row + 1, kLineInputPromptCol, kRowWidth);
      writeAt(ui, row + 1, kLineInputPromptCol, "Redo from start");
      messageShown = true;
    } else {
      // No row below inside the box: the message takes the line's own row for a moment.
      blankAt(ui, row, kLineInputPromptCol, kRowWidth);
      writeAt(ui, row, kLineInputPromptCol, "Redo from start");
      ui.con.pause(1000ms);
    }
  }
}

}  // namespace ks
