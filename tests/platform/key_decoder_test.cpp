/*
 * Feeds terminal bytes to a KeyDecoder and compares the keys that come out with the expected ones,
 * mostly from tables of cases. Bytes go in through feed, an escape still held back is settled by
 * flush or, at a given time, by expire, and drain then takes out the finished keys. The keys are
 * compared as text, so a mismatch prints as readable numbers. The timing and paste tables pass
 * their own times in milliseconds, so those tests neither sleep nor depend on how fast they run.
 */
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace ks {
namespace {

const Key kHome = Key::ext(scan::Home), kEnd = Key::ext(scan::End), kPgUp = Key::ext(scan::PgUp),
          kPgDn = Key::ext(scan::PgDn), kIns = Key::ext(scan::Ins), kDel = Key::ext(scan::Del);
Key ch(char c) { return Key::ch(static_cast<std::uint8_t>(c)); }
// Takes a number, for codes that are awkward as a character literal: control codes such as 3, and
// code page 437 codes above 127 such as 130.
Key byte(int b) { return Key::ch(static_cast<std::uint8_t>(b)); }

// Calls next until it gives no key. The decoder is left without finished keys but keeps any
// unfinished sequence, so a test can go on feeding it afterwards.
std::vector<Key> drain(KeyDecoder& d) {
  std::vector<Key> out;
  while (auto k = d.next()) out.push_back(*k);
  return out;
}

// Each chunk arrives in one burst; the escape delay passes after each.
std::vector<Key> decode(const std::vector<std::string>& chunks, bool byteByByte = false, bool utf8 = true) {
  KeyDecoder d(utf8);
  for (const std::string& chunk : chunks) {
    if (byteByByte) {
      // No flush between the bytes: a sequence cut at each byte must still be put together, as the
      // delay has not passed yet.
      for (char c : chunk) d.feed(static_cast<std::uint8_t>(c));
    } else {
      d.feed(chunk);
    }
    // Where a chunk ends decides the result. The chunks ESC and "y" give Escape and y, because the
    // flush settles the ESC first; ESC and a letter in one chunk are Alt with that letter and give
    // no key.
    d.flush();
  }
  return drain(d);
}

// Writes an extended key as "0," and its scan code, a plain one as its code: Up then x becomes
// "0,72 120 ". The paste number is left out, so the pasted "hi" in the table equals the same keys
// typed.
std::string show(const std::vector<Key>& keys) {
  std::string out;
  for (Key k : keys) out += (k.extended() ? "0," + std::to_string(k.scan) : std::to_string(k.code)) + " ";
  return out;
}

struct Case {
  const char* name;
  std::vector<std::string> chunks;
  // Empty when the input must be swallowed without giving any key.
  std::vector<Key> keys;
};

// Each row runs twice, in bursts and byte by byte, so its keys must hold for both. Some literals
// are split in two because a hex escape takes in all hex digits after it: "\x1b" followed directly
// by "A" would be read as one number. The x10 mouse rows rely on exactly three bytes after ESC [ M
// belonging to the report: in ESC [ M ESC [ A b those are ESC, [ and A, so only b is a key.
const std::vector<Case> kCases = {
    // Single bytes.
    {"printable ascii", {"aZ9 ~"}, {ch('a'), ch('Z'), ch('9'), kSpace, ch('~')}},
    {"backspace as DEL and as BS", {"\x7f\x08"}, {kBackspace, kBackspace}},
    {"enter as CR and as LF", {"\r\n"}, {kEnter, kEnter}},
    {"tab", {"\t"}, {byte(9)}},
    {"control keys reach the program", {"\x03\x13\x1a\x01"}, {byte(3), byte(19), byte(26), byte(1)}},
    {"a zero byte is dropped", {std::string("a\0b", 3)}, {ch('a'), ch('b')}},
    // Escape and its delay.
    {"lone escape", {"\x1b"}, {kEscape}},
    {"two escapes apart", {"\x1b", "\x1b"}, {kEscape, kEscape}},
    {"two escapes at once", {"\x1b\x1b"}, {kEscape, kEscape}},
    {"three escapes at once", {"\x1b\x1b\x1b"}, {kEscape, kEscape, kEscape}},
    {"escape, then a letter later", {"\x1b", "y"}, {kEscape, ch('y')}},
    {"escape before an arrow", {"\x1b\x1b[A"}, {}},  // Alt with Up
    {"escape then escape-letter", {"\x1b\x1bx"}, {kEscape}},
    // Cursor keys, both modes.
    {"arrows CSI", {"\x1b[A\x1b[B\x1b[C\x1b[D"}, {kUp, kDown, kRight, kLeft}},
    {"arrows SS3", {"\x1bOA\x1bOB\x1bOC\x1bOD"}, {kUp, kDown, kRight, kLeft}},
    {"arrow with modifier 1 is plain", {"\x1b[1;1A"}, {kUp}},
    // Function keys in every common dialect.
    {"F1-F4 SS3", {"\x1bOP\x1bOQ\x1bOR\x1bOS"}, {fkey(1), fkey(2), fkey(3), fkey(4)}},
    {"F1-F4 CSI letters", {"\x1b[P\x1b[Q\x1b[R\x1b[S"}, {fkey(1), fkey(2), fkey(3), fkey(4)}},
    {"F1-F5 vt220/rxvt", {"\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~"}, {fkey(1), fkey(2), fkey(3), fkey(4), fkey(5)}},
    {"F6-F10", {"\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~"}, {fkey(6), fkey(7), fkey(8), fkey(9), fkey(10)}},
    {"F1-F5 linux console", {"\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E"}, {fkey(1), fkey(2), fkey(3), fkey(4), fkey(5)}},
    {"F11, F12 and shifted F keys are ignored", {"\x1b[23~\x1b[24~\x1b[25~\x1b[34~"}, {}},
    // The editing keys.
    {"home/end xterm", {"\x1b[H\x1b[F\x1bOH\x1bOF"}, {kHome, kEnd, kHome, kEnd}},
    {"home/end vt and rxvt", {"\x1b[1~\x1b[4~\x1b[7~\x1b[8~"}, {kHome, kEnd, kHome, kEnd}},
    {"ins del pgup pgdn", {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~"}, {kIns, kDel, kPgUp, kPgDn}},
    // Keys with Shift, Ctrl or Alt: no key at all, never another key.
    {"modified arrows", {"\x1b[1;5A\x1b[1;2B\x1b[1;3C\x1b[5D"}, {}},
    {"modified function keys", {"\x1b[1;2P\x1bO2P\x1b[15;5~\x1b[3;5~"}, {}},
    {"rxvt shifted and ctrl keys", {"\x1b[2$\x1b[3^\x1b[a\x1bOa\x1b[2@"}, {}},
    {"alt with a letter",
     {"\x1bx\x1b"
      "A"},
     {}},
    {"alt with a non-ascii letter",
     {"\x1b\xc3\xa9"
      "a"},
     {ch('a')}},
    {"alt with O, then nothing", {"\x1bO"}, {}},
    {"alt with [, then nothing", {"\x1b["}, {}},
    {"xterm modifyOtherKeys and kitty keys", {"\x1b[27;5;97~\x1b[97;5u"}, {}},
    {"shift-tab and keypad centre", {"\x1b[Z\x1b[E\x1b[G"}, {}},
    // Reports and markers.
    {"x10 mouse report", {"\x1b[M !!a"}, {ch('a')}},
    {"mouse report with bytes that look like keys",
     {"\x1b[M\x1b[A"
      "b"},
     {ch('b')}},
    {"sgr mouse report", {"\x1b[<0;12;5M\x1b[<0;12;5m"}, {}},
    {"urxvt mouse report", {"\x1b[32;12;5M"}, {}},
    {"focus reports", {"\x1b[I\x1b[O"}, {}},
    {"terminal reply ended by BEL", {"\x1b]11;rgb:0000/0000/0000\x07x"}, {ch('x')}},
    {"terminal reply ended by ST", {"\x1b]10;rgb:ffff/ffff/ffff\x1b\\y"}, {ch('y')}},
    {"terminal reply broken off by a new sequence", {"\x1b]0;ab\x1b[A"}, {kUp}},
    {"alt with ], then a key after the delay", {"\x1b]", "1"}, {ch('1')}},
    {"bracketed paste delivers its text", {"\x1b[200~hi\r\x1b[201~"}, {ch('h'), ch('i'), kEnter}},
    // Malformed sequences are swallowed; an ESC inside starts a new one.
    {"control byte inside a sequence", {"\x1b[1\rq"}, {ch('q')}},
    {"sequence broken by a new one", {"\x1b[1\x1b[B"}, {kDown}},
    {"too many parameters", {"\x1b[1;1;1A"}, {}},
    {"huge parameter", {"\x1b[123456789A"}, {}},
    {"private marker", {"\x1b[?1A\x1b[>0c"}, {}},
    // Characters beyond ASCII.
    {"utf8 in code page 437",
     {"\xc3\xa9\xc3\xbc\xc3\x9f\xc2\xa3\xc3\x87"},
     {byte(130), byte(129), byte(225), byte(156), byte(128)}},
    {"utf8 box and greek", {"\xe2\x95\x90\xcf\x80"}, {byte(205), byte(227)}},
    {"utf8 look-alikes", {"\xce\xb2\xce\xbc"}, {byte(225), byte(230)}},
    {"utf8 outside code page 437 is ignored",
     {"\xe2\x82\xac\xf0\x9f\x98\x80"
      "a"},
     {ch('a')}},
    {"glyphs of control bytes are not control keys", {"\xe2\x98\xba\xe2\x99\xa5"}, {}},
    {"overlong and surrogate forms are ignored",
     {"\xc0\xaf\xe0\x80\xaf\xed\xa0\x80"
      "b"},
     {ch('b')}},
    {"stray continuation bytes",
     {"\x80\xbf"
      "c"},
     {ch('c')}},
    {"character broken off",
     {"\xc3"
      "d\xe2\x95"
      "e"},
     {ch('d'), ch('e')}},
};

TEST(KeyDecoder, DecodesTerminalInput) {
  for (const Case& c : kCases) {
    EXPECT_EQ(show(decode(c.chunks)), show(c.keys)) << c.name;
  }
}

TEST(KeyDecoder, GivesTheSameKeysWhenBytesArriveOneByOne) {
  for (const Case& c : kCases) {
    EXPECT_EQ(show(decode(c.chunks, true)), show(c.keys)) << c.name;
  }
}

TEST(KeyDecoder, LoneEscapeWaitsForTheDelay) {
  KeyDecoder d;
  d.feed("\x1b");
  EXPECT_TRUE(d.pending());
  // The ESC may be the Escape key or the start of a sequence, so it must not be handed out yet.
  EXPECT_FALSE(d.hasKey());
  // The rest of the sequence comes in a later read, before the delay ran out.
  d.feed("[2");
  EXPECT_TRUE(d.pending());
  d.feed("~");
  // The final ~ completes ESC [ 2 ~, so nothing is left to wait for and Ins is ready without a
  // flush.
  EXPECT_FALSE(d.pending());
  EXPECT_EQ(show(drain(d)), show({Key::ext(scan::Ins)}));

  d.feed("\x1b");
  // Stands for the delay running out with no further byte, which turns the held ESC into the
  // Escape key.
  d.flush();
  EXPECT_FALSE(d.pending());
  EXPECT_EQ(show(drain(d)), show({kEscape}));
}

// The escape delay against recorded timings: what the terminal backend tells the decoder,
// at which millisecond. "read" is one read of the terminal, "watch" the program coming back
// to wait for keys after a step away from the input (a notice's pause), "expire" a moment
// at which no byte was waiting.
struct Event {
  enum Kind { Read, Watch, Expire } kind;
  int ms;
  // Used by Read only; the other kinds leave it empty.
  std::string bytes;
};
Event readAt(int ms, std::string bytes) { return {Event::Read, ms, std::move(bytes)}; }
Event watchAt(int ms) { return {Event::Watch, ms, {}}; }
Event expireAt(int ms) { return {Event::Expire, ms, {}}; }

struct TimedCase {
  const char* name;
  std::vector<Event> events;
  std::vector<Key> keys;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. Without it a failing case would be printed as raw bytes.
void PrintTo(const TimedCase& c, std::ostream* os) { *os << c.name; }

// The delay is 25 ms, counted from the last read or from the last watch, whichever is later. With
// ESC at 0 and a watch at 100, expiry at 124 gives nothing and at 125 gives Escape. A watch at 10
// before a read at 50 does not count, so 74 is still too early. The names become test names and
// must be unique, of letters, digits and underscores.
const TimedCase kTimedCases[] = {
    {"lone_escape_after_the_delay", {readAt(0, "\x1b"), expireAt(25)}, {kEscape}},
    {"lone_escape_not_before_the_delay", {readAt(0, "\x1b"), expireAt(24)}, {}},
    {"rest_of_a_sequence_within_the_delay", {readAt(0, "\x1b["), expireAt(10), readAt(20, "D")}, {kLeft}},
    {"each_byte_restarts_the_delay", {readAt(0, "\x1b[1"), readAt(20, ";"), expireAt(44), readAt(44, "1A")}, {kUp}},
    // A read of 256 bytes ends in the ESC of a cursor key, the program then shows a notice
    // for 100 ms, and the rest is waiting when it comes back.
    {"split_by_a_read_then_a_pause",
     {readAt(0, "ab\x1b"), watchAt(100), expireAt(100), readAt(101, "[D")},
     {ch('a'), ch('b'), kLeft}},
    {"split_by_a_full_read_then_a_pause",
     {readAt(0, std::string(255, '\x01') + "\x1b"), watchAt(100), expireAt(110), readAt(110, "[D")},
     [] {
       std::vector<Key> keys(255, byte(1));  // Ctrl-A, 255 times
       // The ESC is byte 256 of the read. Expiry at 110 is only 10 ms after the watch at 100, so
       // the ESC is still held when "[D" arrives and completes the Left key.
       keys.push_back(kLeft);
       return keys;
     }()},
    {"escape_before_a_pause_waits_a_delay_after_it", {readAt(0, "\x1b"), watchAt(100), expireAt(124)}, {}},
    {"escape_before_a_pause_then_nothing", {readAt(0, "\x1b"), watchAt(100), expireAt(125)}, {kEscape}},
    {"watching_before_the_last_read_changes_nothing", {readAt(50, "\x1b"), watchAt(10), expireAt(74)}, {}},
    {"two_escapes_after_the_delay", {readAt(0, "\x1b\x1b"), watchAt(5), expireAt(30)}, {kEscape, kEscape}},
};

class KeyDecoderTiming : public ::testing::TestWithParam<TimedCase> {};

TEST_P(KeyDecoderTiming, EscapeDelayCountsOnlyTimeWatched) {
  // Any fixed starting point will do, since only the differences between the times matter.
  const KeyDecoder::Clock::time_point t0{};
  KeyDecoder d;
  for (const Event& e : GetParam().events) {
    const auto at = t0 + std::chrono::milliseconds(e.ms);
    switch (e.kind) {
      case Event::Read:
        d.feed(e.bytes, at);
        break;
      case Event::Watch:
        d.watchFrom(at);
        break;
      case Event::Expire:
        d.expire(at);
        break;
    }
  }
  // No flush before this: an ESC still held back must not show up, which is how the rows with no
  // keys prove that the delay had not run out.
  EXPECT_EQ(show(drain(d)), show(GetParam().keys));
}

INSTANTIATE_TEST_SUITE_P(Timings, KeyDecoderTiming, ::testing::ValuesIn(kTimedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Which paste each key came in: the key and its paste number ("h/1"), 0 for a typed key.
std::string showPastes(const std::vector<Key>& keys) {
  std::string out;
  // A Left key inside the first paste becomes "0,75/1 ".
  for (Key k : keys)
    out += (k.extended() ? "0," + std::to_string(k.scan) : std::to_string(k.code)) + "/" + std::to_string(k.paste) +
           " ";
  return out;
}

struct PasteCase {
  const char* name;
  std::vector<Event> events;
  const char* keys;  // as showPastes writes them
};
void PrintTo(const PasteCase& c, std::ostream* os) { *os << c.name; }

// The last row shows the time limit on a paste without its end marker: c comes 999 ms after the
// previous read and still belongs to paste 1, d comes 1000 ms after c and counts as typed. So each
// read starts the second anew.
const PasteCase kPasteCases[] = {
    {"typed_keys_are_no_paste", {readAt(0, "ab")}, "97/0 98/0 "},
    {"keys_inside_the_markers", {readAt(0, "x\x1b[200~hi\r\x1b[201~y")}, "120/0 104/1 105/1 13/1 121/0 "},
    {"each_paste_its_own_number", {readAt(0, "\x1b[200~a\x1b[201~\x1b[200~b\x1b[201~")}, "97/1 98/2 "},
    {"markers_cut_by_reads",
     {readAt(0, "\x1b[20"), readAt(1, "0~a"), readAt(2, "b\x1b[2"), readAt(3, "01~c")},
     "97/1 98/1 99/0 "},
    {"cursor_key_inside_a_paste", {readAt(0, "\x1b[200~\x1b[Da\x1b[201~")}, "0,75/1 97/1 "},
    {"paste_without_its_end_ends_after_a_quiet_second",
     {readAt(0, "\x1b[200~ab"), readAt(999, "c"), readAt(1999, "d")},
     "97/1 98/1 99/1 100/0 "},
};

class KeyDecoderPaste : public ::testing::TestWithParam<PasteCase> {};

TEST_P(KeyDecoderPaste, MarksTheKeysOfEachPaste) {
  const KeyDecoder::Clock::time_point t0{};
  KeyDecoder d;
  // Only the bytes and the time are used, not the kind, so these rows may hold reads only. Without
  // a call to expire, feed itself has to notice that a paste has gone quiet.
  for (const Event& e : GetParam().events) d.feed(e.bytes, t0 + std::chrono::milliseconds(e.ms));
  EXPECT_EQ(showPastes(drain(d)), GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(Pastes, KeyDecoderPaste, ::testing::ValuesIn(kPasteCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeyDecoder, ClearEndsAPaste) {
  KeyDecoder d;
  d.feed("\x1b[200~a");
  // Drops the waiting key a as well as the paste state, so the b that follows is the only key and
  // has paste number 0.
  d.clear();
  d.feed("b");
  EXPECT_EQ(showPastes(drain(d)), "98/0 ");
}

TEST(KeyDecoder, LatinOneTerminal) {
  // With utf8 off each byte is a character of its own: 0xe9 gives 130, 0xfc gives 129 and 0xa3
  // gives 156. The byte 0x9b gives no key and does not swallow the a after it.
  EXPECT_EQ(show(decode({"\xe9\xfc\x9b"
                         "a\xa3"},
                        false, false)),
            show({byte(130), byte(129), ch('a'), byte(156)}));
}

TEST(KeyDecoder, SwallowsEndlessSequencesAndRecoversFromGarbage) {
  KeyDecoder d;
  d.feed("\x1b[");
  // 300000 parameter bytes without a final byte. The A then ends the whole sequence without giving
  // a key, and z is the first byte read as a key again.
  for (int i = 0; i < 100000; ++i) d.feed("12;");
  d.feed("Az");
  EXPECT_EQ(show(drain(d)), show({ch('z')}));

  // The fixed seed gives the same junk on each run, so the round number in a failure message is
  // enough to repeat it.
  std::mt19937 rng(7);
  for (int round = 0; round < 200; ++round) {
    std::string junk;
    for (int i = 0; i < 64; ++i) junk += static_cast<char>(rng() & 0xFF);
    d.feed(junk);
    // Junk may stop in the middle of a sequence. After a trailing ESC [ M, for example, the next
    // three bytes would be taken as a mouse report and the Up key below would be lost.
    d.flush();
    // The keys that the junk happened to make are thrown away, so that the check sees only those
    // of the clean input.
    drain(d);
    d.feed("\x1b[Ax");
    EXPECT_EQ(show(drain(d)), show({kUp, ch('x')})) << "round " << round;
  }
}

}  // namespace
}  // namespace ks
