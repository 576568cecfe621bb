/*
 * Converts between the program's template data and the wider form the strip is drawn from.
 * keyTemplateOf cannot refuse; dataTemplateOf checks the name and each legend, collects the
 * refusals and gives data only when there are none. Both use one legend index, key + 10 * state,
 * so F3 with shift is 20 + 3 = 23.
 */
#include "core/key_template.h"

#include "core/cp437.h"
#include "core/shown_name.h"
#include "core/utf8.h"

#include <vector>

namespace ks {

bool KeyLegends::empty() const {
  for (const std::string& l : legends)
    if (!l.empty()) return false;
  // A background colour alone makes a key count as filled.
  return !background;
}

std::string keyLabel(int key) {
  if (key == kEscKey) return "Esc";
  std::string name = "F";  // appended, not "F" + ...: GCC 12 warns wrongly about that form
  name += std::to_string(key);
  return name;
}

KeyTemplate keyTemplateOf(const TemplateData& t) {
  KeyTemplate k;
  k.programName = utf8Of(t.programName);
  k.printSizeCode = t.printSizeCode;
  const PrintSize& size = printSizeOf(t.printSizeCode);
  // Only a maximum that differs is kept: at size code 0 an odd maximum of 11 stays unset, while 9
  // is stored.
  if (t.oddMax != size.oddMax) k.oddMax = t.oddMax;
  if (t.evenMax != size.evenMax) k.evenMax = t.evenMax;
  for (int key = 1; key <= kDataFileKeys; ++key)
    for (std::size_t state = 0; state < 4; ++state)
      k.keys[static_cast<std::size_t>(key)].legends[state] =
          utf8Of(t.legend[static_cast<std::size_t>(key) + 10 * state]);
  return k;
}

DataTemplateResult dataTemplateOf(const KeyTemplate& k, DataUse use) {
  const char* form = use == DataUse::DataFile ? "the data file" : "the classic drawing";
  // Every reason at once, so that one run shows all there is to change.
  std::vector<std::string> reasons;
  auto refuse = [&](const std::string& where, const std::string& why) { reasons.push_back(where + ": " + why); };
  // Lists each character without a code page 437 byte once, quoted and separated by commas; an
  // empty result means that the text can be converted.
  auto outside = [](const std::string& utf8) {
    std::string found;
    for (char32_t c : utf8Characters(utf8))
      if (!cp437ByteOf(c)) {
        const std::string one = "'" + shownName(utf8OfCharacter(c)) + "'";
        if (found.find(one) == std::string::npos) found += (found.empty() ? "" : ", ") + one;
      }
    return found;
  };
  // A comma has a code page 437 byte and is not listed itself, so one found here separates two
  // entries and calls for the plural.
  auto notCp437 = [&](const std::string& characters) {
    return characters +
           (characters.find(',') == std::string::npos ? " is not a code page 437 character"
                                                      : " are not code page 437 characters") +
           ", which " + form + " needs";
  };
  TemplateData t;
  templateReset(t);
  // The size goes in first, then the template's own maxima over it; the length check below reads
  // them from t.
  setPrintSize(t, k.printSizeCode);
  if (k.oddMax) t.oddMax = *k.oddMax;
  if (k.evenMax) t.evenMax = *k.evenMax;
  if (std::string c = outside(k.programName); !c.empty()) {
    refuse("program", notCp437(c));
  } else {
    // The dereference relies on the check above having found no character without a byte.
    t.programName = *cp437Of(k.programName);
    if (use == DataUse::DataFile && t.programName.find('"') != std::string::npos)
      refuse("program", "a data file cannot hold a double quote");
  }
  for (int key = 0; key <= kLastKey; ++key) {
    const KeyLegends& keyLegends = k.keys[static_cast<std::size_t>(key)];
    for (std::size_t state = 0; state < 4; ++state) {
      const std::string& legend = keyLegends.legends[state];
      // Skipped before the key is checked, so an empty Esc, F11 or F12 is no reason to refuse.
      if (legend.empty()) continue;
      const std::string where = keyLabel(key) + " " + kStateNames[state];
      if (key == kEscKey || key > kDataFileKeys) {
        refuse(where, std::string(form) + " holds F1 to F10 only");
        continue;
      }
      if (std::string c = outside(legend); !c.empty()) {
        refuse(where, notCp437(c));
        continue;
      }
      const std::size_t index = static_cast<std::size_t>(key) + 10 * state;
      std::string bytes = *cp437Of(legend);
      const int longest = legendMax(t, static_cast<int>(index));
      // Measured after conversion, where each character is one byte; in UTF-8 an accented letter
      // would count as two or more.
      if (static_cast<int>(bytes.size()) > longest) {
        // 10 * state is even, so the index is odd just when the key is: 23 belongs to F3.
        const bool own = index % 2 == 1 ? k.oddMax.has_value() : k.evenMax.has_value();
        const std::string taker = own ? std::string("the template's own maximum")
                                      : "the " + std::to_string(printSizeOf(t.printSizeCode).charsPerInch) +
                                            " characters per inch size";
        refuse(where, "'" + shownName(legend) + "' is " + std::to_string(bytes.size()) + " characters long; " + taker +
                          " takes " + std::to_string(longest) + " at " + keyLabel(key));
      } else if (use == DataUse::DataFile && bytes.find('"') != std::string::npos) {
        refuse(where, "a data file cannot hold a double quote");
      } else {
        t.legend[index] = std::move(bytes);
      }
    }
  }
  // One reason is enough to drop t, including the legends already stored in it.
  if (reasons.empty()) return {std::move(t), ""};
  std::string refusal;
  for (const std::string& r : reasons) refusal += r + "\n";
  return {std::nullopt,
          refusal + "the top-row strip holds " + (reasons.size() == 1 ? "it" : "them all") + " (--layout=top-row)"};
}

}  // namespace ks
