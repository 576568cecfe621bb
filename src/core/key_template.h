#pragma once
// A template as keystrip-print holds it, from either of its forms: the program's data file
// (F1 to F10, code page 437) or the text form (Esc and F1 to F12, UTF-8, with a background
// colour for a key). The strip is drawn from it; the classic drawing and the data file take
// it back only when it fits them.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/template_data.h"

namespace ks {

// keys[0] is Esc, keys[1] to keys[12] are F1 to F12.
inline constexpr int kEscKey = 0;
inline constexpr int kLastKey = 12;
inline constexpr int kDataFileKeys = 10;  // a data file holds F1 to F10

// The four states of a key, in the template's order, as the text form names them.
inline constexpr std::array<const char*, 4> kStateNames = {"alone", "ctrl", "shift", "alt"};

struct KeyLegends {
  std::array<std::string, 4> legends;       // UTF-8, as given (blanks kept)
  std::optional<std::uint32_t> background;  // 0xRRGGBB
  bool empty() const;
  bool operator==(const KeyLegends&) const = default;
};

struct KeyTemplate {
  std::string programName;  // UTF-8, as given (blanks kept)
  // The classic drawing's print size: 0 = 17, 1 = 20, 2 = 15; any other code of a data
  // file is kept as it is and drawn at 17.
  int printSizeCode = 0;
  // A data file's longest legends at the odd and the even keys, where they are not its
  // size's own; otherwise the size's.
  std::optional<int> oddMax, evenMax;
  std::array<KeyLegends, kLastKey + 1> keys{};
  bool operator==(const KeyTemplate&) const = default;
};

// The key's name as the text form and the strip write it: "Esc", "F1" ... "F12".
std::string keyLabel(int key);

// A data file's template: every byte as its code page 437 character, its print size code
// and its maxima as they are.
KeyTemplate keyTemplateOf(const TemplateData& t);

// The template as the program's data: nothing, and the refusal, when it does not fit: a
// legend for Esc, F11 or F12, a character outside code page 437, a legend longer than the
// print size takes at its key; for a data file also a double quote, which no text of the
// file can hold. The refusal has a line for every reason ("F11 alone: the data file holds
// F1 to F10 only"), then one that names the layout that holds them all.
struct DataTemplateResult {
  std::optional<TemplateData> data;
  std::string refusal;
};
enum class DataUse { ClassicDrawing, DataFile };
DataTemplateResult dataTemplateOf(const KeyTemplate& k, DataUse use);

}  // namespace ks
