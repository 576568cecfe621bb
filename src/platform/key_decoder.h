#pragma once
// Turns the bytes a terminal sends into keys in the PC "last key" form.
//
// Terminals send most keys as one byte and the others (cursor keys, function keys, Home,
// Delete ...) as escape sequences, in several dialects. The decoder takes bytes as they come,
// in pieces of any size, and hands out whole keys. A lone ESC cannot be told from the start
// of a sequence until a short time has passed with nothing more: the caller waits
// `kEscapeDelayMs` while `pending()` is true and then calls `flush()`, which turns a lone ESC
// into the Escape key and drops an unfinished sequence.
//
// Sequences it does not know (mouse reports, focus reports, paste markers, keys with Ctrl,
// Shift or Alt held, Alt with a letter, garbage) are swallowed whole: they never turn into
// stray characters. Memory stays bounded whatever arrives.
#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>

#include "platform/key.h"

namespace ks {

class KeyDecoder {
 public:
  static constexpr int kEscapeDelayMs = 25;

  // `utf8`: the terminal sends UTF-8 (else single bytes of Latin-1).
  explicit KeyDecoder(bool utf8 = true) : utf8_(utf8) {}

  void feed(std::string_view bytes);
  void feed(std::uint8_t byte);
  // The escape delay has passed without another byte.
  void flush();
  // An escape sequence or a character is unfinished and waits for more bytes.
  bool pending() const { return state_ != State::Ground; }

  bool hasKey() const { return !keys_.empty(); }
  std::optional<Key> next();
  // Forgets everything: decoded keys and any unfinished sequence.
  void clear();

 private:
  enum class State {
    Ground,
    Escape,        // ESC seen
    EscapeEscape,  // ESC ESC: Alt with a sequence, or two Escape keys
    Csi,           // ESC [ and parameters
    LinuxFkey,     // ESC [ [ : the Linux console's F1 to F5
    Ss3,           // ESC O and parameters
    MouseBytes,    // ESC [ M and its three raw bytes
    Utf8,          // inside a multi-byte character
    Swallow,       // the rest of a character typed with Alt
  };

  void ground(std::uint8_t b);
  void escape(std::uint8_t b);
  void csi(std::uint8_t b);
  void ss3(std::uint8_t b);
  void utf8(std::uint8_t b);
  void finishCsi(std::uint8_t final);
  void finishSs3(std::uint8_t final);
  void character(char32_t cp);
  void emit(Key k) { keys_.push_back(k); }
  void reset();

  bool utf8_;
  State state_ = State::Ground;
  bool meta_ = false;  // the sequence came after an extra ESC (Alt held)
  // The sequence so far, for the few that need it: at most a few parameters.
  static constexpr int kMaxParams = 4;
  int params_[kMaxParams] = {};
  int paramCount_ = 0;
  bool private_ = false;    // a private marker (< = > ?) or intermediate byte came
  bool overflow_ = false;   // too many parameters or digits: the sequence is unknown
  bool anyParam_ = false;   // any parameter byte at all
  int remaining_ = 0;       // bytes still to come (mouse report, UTF-8 character)
  char32_t codePoint_ = 0;
  char32_t minCodePoint_ = 0;
  std::deque<Key> keys_;
};

}  // namespace ks
