#include "platform/key_decoder.h"

#include <algorithm>
#include <optional>

#include "core/cp437.h"

namespace ks {

namespace {

constexpr std::uint8_t ESC = 27;

}  // namespace

void KeyDecoder::feed(std::string_view bytes) {
  for (char c : bytes) feed(static_cast<std::uint8_t>(c));
}

void KeyDecoder::feed(std::uint8_t b) {
  switch (state_) {
    case State::Ground:
      ground(b);
      break;
    case State::Escape:
      escape(b);
      break;
    case State::EscapeEscape:
      if (b == '[' || b == 'O') {
        // Alt with a cursor or function key: swallowed like every key with a modifier.
        reset();
        meta_ = true;
        state_ = b == '[' ? State::Csi : State::Ss3;
      } else if (b == ESC) {
        emit(kEscape);  // three ESCs: the first was the Escape key
      } else {
        emit(kEscape);
        state_ = State::Escape;
        escape(b);
      }
      break;
    case State::Csi:
      csi(b);
      break;
    case State::LinuxFkey:
      if (b >= 'A' && b <= 'E' && !meta_) emit(fkey(b - 'A' + 1));
      state_ = State::Ground;
      if (b == ESC) state_ = State::Escape;
      break;
    case State::Ss3:
      ss3(b);
      break;
    case State::MouseBytes:
      if (--remaining_ == 0) state_ = State::Ground;
      break;
    case State::Utf8:
      continueCharacter(b);
      break;
    case State::OscString:
      // Swallowed up to its end; a reply never ends in the middle of a read, and the
      // escape delay ends one that breaks off (Alt with "]" and the keys after it).
      if (b == 7 || b == 0x18 || b == 0x1A) state_ = State::Ground;
      if (b == ESC) state_ = State::OscEscape;
      break;
    case State::OscEscape:
      state_ = State::Ground;
      if (b != '\\') {
        state_ = State::Escape;
        escape(b);
      }
      break;
    case State::Swallow:
      continueCharacter(b);
      break;
  }
}

void KeyDecoder::ground(std::uint8_t b) {
  if (b == ESC) {
    state_ = State::Escape;
  } else if (b == 0) {
    // Ctrl-Space: a zero byte would read as the start of an extended key.
  } else if (b == 8 || b == 127) {
    emit(kBackspace);
  } else if (b == 10 || b == 13) {
    emit(kEnter);
  } else if (b < 128) {
    emit(Key::ch(b));
  } else if (!utf8_) {
    if (b >= 0xA0) character(b);
  } else if (beginCharacter(b)) {
    state_ = State::Utf8;
  }
  // Anything else (a stray continuation byte, an invalid lead byte) is dropped.
}

void KeyDecoder::escape(std::uint8_t b) {
  if (b == '[' || b == 'O') {
    reset();
    state_ = b == '[' ? State::Csi : State::Ss3;
  } else if (b == ESC) {
    state_ = State::EscapeEscape;
  } else if (b == ']') {
    // An operating system command: a terminal's reply to a query (its colours, say).
    state_ = State::OscString;
  } else if (utf8_ && b >= 0x80 && beginCharacter(b)) {
    // Alt with a character of several bytes: swallow the whole character.
    state_ = State::Swallow;
  } else {
    // Alt with a key of one byte.
    state_ = State::Ground;
  }
}

void KeyDecoder::csi(std::uint8_t b) {
  if (b >= '0' && b <= '9') {
    if (paramCount_ == 0) paramCount_ = 1;
    int& p = params_[paramCount_ - 1];
    p = p * 10 + (b - '0');
    if (p > 9999) {
      overflow_ = true;
      p = 0;
    }
    anyParam_ = true;
  } else if (b == ';') {
    if (paramCount_ == 0) paramCount_ = 1;
    if (paramCount_ < kMaxParams) {
      params_[paramCount_++] = 0;
    } else {
      overflow_ = true;
    }
    anyParam_ = true;
  } else if (b >= 0x3A && b <= 0x3F) {
    // Sub-parameters and private markers: reports and keys of extended protocols.
    private_ = true;
    anyParam_ = true;
  } else if (b == '$') {
    // A key with Shift on some terminals ends in '$' where others put '~'.
    finishCsi(b);
  } else if (b >= 0x20 && b <= 0x2F) {
    private_ = true;
  } else if (b >= 0x40 && b <= 0x7E) {
    if (b == '[' && !anyParam_ && !private_) {
      state_ = State::LinuxFkey;
    } else if (b == 'M' && !anyParam_ && !private_) {
      // A mouse report: three raw bytes follow.
      remaining_ = 3;
      state_ = State::MouseBytes;
    } else {
      finishCsi(b);
    }
  } else if (b == ESC) {
    // The sequence broke off; a new one begins.
    state_ = State::Escape;
  } else {
    // A control byte or a byte of the upper half inside the sequence: malformed, dropped.
    state_ = State::Ground;
  }
}

// The keys that both ESC [ and ESC O end with a letter: arrows, Home, End and F1 to F4.
static std::optional<Key> letterKey(std::uint8_t final) {
  switch (final) {
    case 'A':
      return kUp;
    case 'B':
      return kDown;
    case 'C':
      return kRight;
    case 'D':
      return kLeft;
    case 'H':
      return Key::ext(scan::Home);
    case 'F':
      return Key::ext(scan::End);
    case 'P':
      return fkey(1);
    case 'Q':
      return fkey(2);
    case 'R':
      return fkey(3);
    case 'S':
      return fkey(4);
    default:
      return std::nullopt;
  }
}

void KeyDecoder::finishCsi(std::uint8_t final) {
  state_ = State::Ground;
  if (meta_ || private_ || overflow_ || paramCount_ > 2) return;
  const int first = paramCount_ >= 1 ? params_[0] : 0;
  const int modifier = paramCount_ >= 2 ? params_[1] : 1;
  // A key held with Shift, Ctrl or Alt is no key of the PC keyboard that the program knows.
  if (modifier > 1) return;
  if (first <= 1) {
    if (auto k = letterKey(final)) {
      emit(*k);
      return;
    }
  }
  if (final != '~') return;
  switch (first) {
    case 1:
    case 7:
      emit(Key::ext(scan::Home));
      return;
    case 2:
      emit(Key::ext(scan::Ins));
      return;
    case 3:
      emit(Key::ext(scan::Del));
      return;
    case 4:
    case 8:
      emit(Key::ext(scan::End));
      return;
    case 5:
      emit(Key::ext(scan::PgUp));
      return;
    case 6:
      emit(Key::ext(scan::PgDn));
      return;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      emit(fkey(first - 10));
      return;
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      emit(fkey(first - 11));
      return;
    case 200:
      pasting_ = true;
      if (++pasteRun_ == 0) pasteRun_ = 1;
      return;
    case 201:
      pasting_ = false;
      return;
    default:
      return;  // F11 and up, and the rest
  }
}

void KeyDecoder::ss3(std::uint8_t b) {
  if (b >= 0x30 && b <= 0x3F) {
    anyParam_ = true;
  } else if (b >= 0x40 && b <= 0x7E) {
    finishSs3(b);
  } else if (b == ESC) {
    state_ = State::Escape;
  } else {
    state_ = State::Ground;
  }
}

void KeyDecoder::finishSs3(std::uint8_t final) {
  state_ = State::Ground;
  if (meta_ || anyParam_) return;
  if (auto k = letterKey(final)) {
    emit(*k);
    return;
  }
  switch (final) {
    // The numeric keypad in application mode gives what its keys show.
    case 'M':
      emit(kEnter);
      return;
    case 'I':
      emit(Key::ch(9));
      return;
    case 'X':
      emit(Key::ch('='));
      return;
    default:
      break;
  }
  static constexpr std::string_view kKeypad = "*+,-./0123456789";  // j to y
  if (final >= 'j' && final <= 'y') emit(Key::ch(static_cast<std::uint8_t>(kKeypad[final - 'j'])));
}

bool KeyDecoder::beginCharacter(std::uint8_t b) {
  utf8Decoder_.reset();
  return utf8Decoder_.feed(b) == Utf8Decoder::Step::More;
}

void KeyDecoder::continueCharacter(std::uint8_t b) {
  switch (utf8Decoder_.feed(b)) {
    case Utf8Decoder::Step::More:
      return;
    case Utf8Decoder::Step::Character:
      // A character typed with Alt is no key of the PC keyboard.
      if (state_ == State::Utf8) character(utf8Decoder_.character());
      state_ = State::Ground;
      return;
    case Utf8Decoder::Step::Rejected:
      // The character broke off: drop it and take this byte afresh.
      state_ = State::Ground;
      ground(b);
      return;
  }
}

void KeyDecoder::character(char32_t cp) {
  if (std::optional<std::uint8_t> b = cp437ByteOfTyped(cp)) emit(Key::ch(*b));
}

void KeyDecoder::feed(std::string_view bytes, Clock::time_point at) {
  // A terminal sends a paste in one go: after a quiet second the end marker was lost, and
  // what comes now is typed.
  if (pasting_ && at - lastRead_ >= std::chrono::milliseconds(kPasteQuietMs)) pasting_ = false;
  watchedFrom_ = lastRead_ = at;
  feed(bytes);
}

void KeyDecoder::watchFrom(Clock::time_point at) { watchedFrom_ = std::max(watchedFrom_, at); }

void KeyDecoder::expire(Clock::time_point now) {
  if (pending() && now >= escapeDue()) flush();
}

void KeyDecoder::flush() {
  if (state_ == State::Escape) {
    emit(kEscape);
  } else if (state_ == State::EscapeEscape) {
    emit(kEscape);
    emit(kEscape);
  }
  state_ = State::Ground;
}

std::optional<Key> KeyDecoder::next() {
  if (keys_.empty()) return std::nullopt;
  Key k = keys_.front();
  keys_.pop_front();
  return k;
}

void KeyDecoder::clear() {
  keys_.clear();
  state_ = State::Ground;
  pasting_ = false;
}

void KeyDecoder::reset() {
  meta_ = private_ = overflow_ = anyParam_ = false;
  paramCount_ = 0;
  for (int& p : params_) p = 0;
}

}  // namespace ks
