#pragma once
// UTF-8 text as characters: the legends of a text form are UTF-8, and their length, their
// centring and their fit are counted in characters, not bytes.
#include <string>
#include <string_view>

namespace ks {

// The characters of UTF-8 text. A byte that does not start or continue a well-formed
// character reads as U+FFFD, so any bytes decode to something.
std::u32string utf8Characters(std::string_view text);
// The length in bytes of the well-formed UTF-8 character at the start of `text`, or 0 when
// its first byte begins none (a stray continuation byte, an overlong form, a surrogate, a
// value beyond U+10FFFF, a character cut short, an empty text).
std::size_t utf8CharacterLength(std::string_view text);
std::string utf8OfCharacters(std::u32string_view characters);
std::string utf8OfCharacter(char32_t c);
// How many characters the text holds.
std::size_t utf8Length(std::string_view text);

// UTF-8 read one byte at a time, as bytes come from a terminal: the bytes of a character
// may arrive in separate reads. A byte that cannot continue the character begun before it
// ends that character unread, so the caller takes the byte afresh; nothing stays waiting for
// bytes that can no longer make a character (an overlong form, a surrogate, a value beyond
// U+10FFFF is known bad at its second byte). What is well formed is what
// utf8CharacterLength takes.
class Utf8Decoder {
 public:
  enum class Step {
    More,       // the byte began or continued a character that needs more bytes
    Character,  // the byte ended a character: character() holds it
    Rejected,   // the byte begins no character and continues none; one begun is dropped
  };
  Step feed(unsigned char byte);
  char32_t character() const { return character_; }
  // Inside a character: bytes have come that need more.
  bool inCharacter() const { return remaining_ > 0; }
  // Forgets a character begun.
  void reset() { remaining_ = 0; }

 private:
  int remaining_ = 0;                       // bytes still to come
  unsigned char low_ = 0x80, high_ = 0xBF;  // the range of the next byte
  char32_t character_ = 0;
};

// "U+00E9": a code point as messages name it, at least four hex digits.
std::string codePointName(char32_t c);

}  // namespace ks
