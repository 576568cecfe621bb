// The key translation of the terminal backend: whatever bytes arrive, in whatever pieces,
// only keys of the PC keyboard come out, the same ones however the bytes were cut up, and
// after the escape delay the decoder is ready for the next key.
#include <cstdint>
#include <string_view>
#include <vector>

#include "check.h"
#include "platform/key_decoder.h"

namespace {

bool knownKey(const ks::Key& k) {
  if (!k.extended()) return k.code != 0;
  switch (k.scan) {
    case 59:
    case 60:
    case 61:
    case 62:
    case 63:
    case 64:
    case 65:
    case 66:
    case 67:
    case 68:
    case ks::scan::Home:
    case ks::scan::Up:
    case ks::scan::PgUp:
    case ks::scan::Left:
    case ks::scan::Right:
    case ks::scan::End:
    case ks::scan::Down:
    case ks::scan::PgDn:
    case ks::scan::Ins:
    case ks::scan::Del:
      return true;
    default:
      return false;
  }
}

std::vector<ks::Key> drain(ks::KeyDecoder& d) {
  std::vector<ks::Key> out;
  while (auto k = d.next()) out.push_back(*k);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the terminal's character set and how the rest is cut up.
  const bool utf8 = data[0] & 1;
  const unsigned step = 1 + (data[0] >> 1);
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  ks::KeyDecoder whole(utf8);
  whole.feed(bytes);
  whole.flush();
  const std::vector<ks::Key> wholeKeys = drain(whole);

  ks::KeyDecoder pieces(utf8);
  std::vector<ks::Key> pieceKeys;
  for (std::size_t i = 0; i < bytes.size(); i += step) {
    pieces.feed(bytes.substr(i, step));
    for (ks::Key k : drain(pieces)) pieceKeys.push_back(k);
  }
  pieces.flush();
  for (ks::Key k : drain(pieces)) pieceKeys.push_back(k);

  for (const ks::Key& k : wholeKeys) FUZZ_CHECK(knownKey(k));
  FUZZ_CHECK(pieceKeys == wholeKeys);
  FUZZ_CHECK(!whole.pending());

  // Ready for the next key, whatever came before.
  whole.feed("\x1b[Ax");
  const std::vector<ks::Key> after = drain(whole);
  FUZZ_CHECK(after.size() == 2 && after[0] == ks::kUp && after[1] == ks::Key::ch('x'));
  return 0;
}
