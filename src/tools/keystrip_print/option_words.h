#pragma once
// The words of keystrip-print's command line: each option's names and the words its value
// may be, shared by the option reader, its messages and the help text. Where an option has
// a default, it is the first word of its list.
#include <cstddef>
#include <string>
#include <string_view>

#include "keystrip_print/options.h"

namespace ks::tool {

enum class Opt {
  Input,
  Format,
  Output,
  Setup,
  Paper,
  Margin,
  Spacing,
  Layout,
  KeyPitch,
  GroupGap,
  Dpi,
  Pins,
  PanelPitch,
  PageLength,
  Colour,
  NoScaleBar,
  Help,
  Version,
  New,
  Force,
  Print,
  DefaultDestination
};

// An option by its long name, with its letter when it has one, and its second spelling
// when it has one.
struct OptionName {
  std::string_view name;
  Opt opt;
  bool takesValue;
  char letter = 0;
  // Takes a value only as "--name=VALUE": "--name" alone is the option without one.
  bool valueOptional = false;
  std::string_view otherName = {};
};

inline constexpr OptionName kOptionNames[] = {
    {"format", Opt::Format, true, 'f'},
    {"output", Opt::Output, true, 'o'},
    {"setup", Opt::Setup, true, 's'},
    {"paper", Opt::Paper, true},
    {"margin", Opt::Margin, true},
    {"spacing", Opt::Spacing, true},
    {"layout", Opt::Layout, true},
    {"key-pitch", Opt::KeyPitch, true},
    {"group-gap", Opt::GroupGap, true},
    {"dpi", Opt::Dpi, true},
    {"input", Opt::Input, true},
    {"pins", Opt::Pins, true},
    {"panel-pitch", Opt::PanelPitch, true},
    {"page-length", Opt::PageLength, true},
    {"colour", Opt::Colour, true, 0, false, "color"},
    {"no-scale-bar", Opt::NoScaleBar, false},
    {"help", Opt::Help, false, 'h'},
    {"version", Opt::Version, false, 'V'},
    {"new", Opt::New, false},
    {"force", Opt::Force, false},
    {"print", Opt::Print, false, 0, true},
    {"default-destination", Opt::DefaultDestination, false},
};

// An option's long name, "--name".
inline std::string optionWord(Opt opt) {
  for (const OptionName& o : kOptionNames)
    if (o.opt == opt) return "--" + std::string(o.name);
  return "";
}

template <typename T>
struct Choice {
  std::string_view word;
  T value;
};

inline constexpr Choice<Input> kInputs[] = {{"template", Input::Template}, {"stream", Input::Stream}};
inline constexpr Choice<Format> kFormats[] = {
    {"stream", Format::Stream}, {"text", Format::Preview}, {"pdf", Format::Pdf}, {"svg", Format::Svg},
    {"png", Format::Png},       {"toml", Format::Toml},    {"tpl", Format::Tpl}};
inline constexpr Choice<Layout> kLayouts[] = {{"classic", Layout::Classic}, {"top-row", Layout::TopRow}};
inline constexpr Choice<int> kPins[] = {{"9", 9}, {"24", 24}};
inline constexpr Choice<int> kPanelPitches[] = {{"10", 10}, {"12", 12}};
inline constexpr Choice<int> kSpacings[] = {{"48", 48}, {"72", 72}};
inline constexpr Choice<bool> kColours[] = {{"none", false}, {"modifiers", true}};

// The word of `value` in `choices`, or the first word for a value it does not hold.
template <typename T, std::size_t N>
constexpr std::string_view wordOf(const Choice<T> (&choices)[N], T value) {
  for (const Choice<T>& c : choices)
    if (c.value == value) return c.word;
  return choices[0].word;
}

// The words of `choices` as a sentence lists them: "a4 or letter", "stream, text or pdf".
template <typename T, std::size_t N>
std::string wordList(const Choice<T> (&choices)[N]) {
  std::string list;
  for (std::size_t i = 0; i < N; ++i) list += (i == 0 ? "" : i + 1 == N ? " or " : ", ") + std::string(choices[i].word);
  return list;
}

}  // namespace ks::tool
