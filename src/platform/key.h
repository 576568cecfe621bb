#pragma once
// A key in the PC keyboard's "last key" form: one byte as typed, or for an extended key
// (function and cursor keys and the like) the zero byte followed by the key's scan code.
#include <cstdint>
#include <string>
#include <string_view>

namespace ks {

namespace scan {
inline constexpr std::uint8_t F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66, F9 = 67, F10 = 68;
inline constexpr std::uint8_t Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79, Down = 80, PgDn = 81,
                              Ins = 82, Del = 83;
}  // namespace scan

struct Key {
  std::uint8_t code = 0;  // the byte typed; 0 for an extended key
  std::uint8_t scan = 0;  // the scan code of an extended key
  // Not 0 for a key that came inside a bracketed paste: the same number for every key of
  // one paste. It says how the key arrived, not which key it is: keys compare without it.
  std::uint16_t paste = 0;

  static constexpr Key ch(std::uint8_t c) { return Key{c, 0}; }
  static constexpr Key ext(std::uint8_t s) { return Key{0, s}; }

  constexpr bool extended() const { return code == 0; }
  // The key as the program keeps it: one character, or two for an extended key.
  std::string text() const {
    return extended() ? std::string{'\0', static_cast<char>(scan)} : std::string(1, static_cast<char>(code));
  }
  // True for an ordinary key that is one of the given characters.
  constexpr bool isOneOf(std::string_view chars) const {
    return !extended() && chars.find(static_cast<char>(code)) != std::string_view::npos;
  }
  constexpr bool operator==(const Key& other) const { return code == other.code && scan == other.scan; }
};

inline constexpr Key kEnter = Key::ch(13);
inline constexpr Key kEscape = Key::ch(27);
inline constexpr Key kBackspace = Key::ch(8);
inline constexpr Key kSpace = Key::ch(32);
inline constexpr Key kUp = Key::ext(scan::Up);
inline constexpr Key kDown = Key::ext(scan::Down);
inline constexpr Key kLeft = Key::ext(scan::Left);
inline constexpr Key kRight = Key::ext(scan::Right);
inline constexpr Key fkey(int n) { return Key::ext(static_cast<std::uint8_t>(scan::F1 + n - 1)); }

}  // namespace ks
