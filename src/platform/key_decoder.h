#pragma once
// Turns the bytes a terminal sends into keys in the PC "last key" form.
//
// Terminals send most keys as one byte and the others (cursor keys, function keys, Home,
// Delete ...) as escape sequences, in several dialects. The decoder takes bytes as they come,
// in pieces of any size, and hands out whole keys. A lone ESC cannot be told from the start
// of a sequence until a short time has passed with nothing more: `flush()` turns a lone ESC
// into the Escape key and drops an unfinished sequence. The decoder keeps the time for it:
// the caller gives each read its time (`feed(bytes, at)`), says when it comes back to wait
// for input after time spent elsewhere (`watchFrom`), and calls `expire` when it has found
// no byte waiting. The delay counts only time in which more bytes could have been read: a
// sequence that a read cut in two, followed by a slow step of the program (a notice that
// stays up for a moment), is still whole when its rest is read.
//
// The keys between the markers of a bracketed paste (ESC [200~ and ESC [201~) carry the
// number of their paste (Key::paste), so that the program can take a paste as one input. A
// paste whose end marker never comes ends with the first read after a quiet second.
//
// Sequences it does not know (mouse reports, focus reports, keys with Ctrl, Shift or Alt
// held, Alt with a letter, a terminal's replies as operating system commands, garbage) are
// swallowed whole: they never turn into stray characters. Memory stays bounded whatever
// arrives.
#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>

#include "core/utf8.h"
#include "platform/key.h"

namespace ks {

class KeyDecoder {
 public:
  static constexpr int kEscapeDelayMs = 25;
  static constexpr int kPasteQuietMs = 1000;
  using Clock = std::chrono::steady_clock;

  // `utf8`: the terminal sends UTF-8 (else single bytes of Latin-1).
  explicit KeyDecoder(bool utf8 = true) : utf8_(utf8) {}

  void feed(std::string_view bytes);
  void feed(std::uint8_t byte);
  // The bytes of one read, made at `at`.
  void feed(std::string_view bytes, Clock::time_point at);
  // The caller has come back to the input at `at` to wait for more: the time before (a pause,
  // a slow step) did not count towards the escape delay.
  void watchFrom(Clock::time_point at);
  // While pending(): when the unfinished sequence is given up if nothing more comes.
  Clock::time_point escapeDue() const { return watchedFrom_ + std::chrono::milliseconds(kEscapeDelayMs); }
  // The caller has found no byte waiting at `now`: an unfinished sequence whose delay has
  // passed is given up (as flush() does).
  void expire(Clock::time_point now);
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
    OscString,     // ESC ] and a text up to BEL or ESC \\ (a terminal's reply)
    OscEscape,     // ESC inside it: the string terminator, or a new sequence
  };

  void ground(std::uint8_t b);
  void escape(std::uint8_t b);
  void csi(std::uint8_t b);
  void ss3(std::uint8_t b);
  // Starts a character of several bytes with its first: false when it begins none.
  bool beginCharacter(std::uint8_t b);
  // A byte inside a character (State::Utf8, or State::Swallow after Alt).
  void continueCharacter(std::uint8_t b);
  void finishCsi(std::uint8_t final);
  void finishSs3(std::uint8_t final);
  void character(char32_t cp);
  void emit(Key k) {
    k.paste = pasting_ ? pasteRun_ : 0;
    keys_.push_back(k);
  }
  void reset();

  bool utf8_;
  State state_ = State::Ground;
  bool meta_ = false;  // the sequence came after an extra ESC (Alt held)
  // The sequence so far, for the few that need it: at most a few parameters.
  static constexpr int kMaxParams = 4;
  int params_[kMaxParams] = {};
  int paramCount_ = 0;
  bool private_ = false;   // a private marker (< = > ?) or intermediate byte came
  bool overflow_ = false;  // too many parameters or digits: the sequence is unknown
  bool anyParam_ = false;  // any parameter byte at all
  int remaining_ = 0;      // bytes of a mouse report still to come
  Utf8Decoder utf8Decoder_;
  std::deque<Key> keys_;
  // Since when the input has been watched without a byte coming.
  Clock::time_point watchedFrom_{};
  Clock::time_point lastRead_{};
  bool pasting_ = false;        // inside a bracketed paste
  std::uint16_t pasteRun_ = 0;  // the number of the latest paste, never 0 once one began
};

}  // namespace ks
