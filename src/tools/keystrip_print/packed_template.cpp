#include "keystrip_print/packed_template.h"

namespace ks::tool {

namespace {

// A length in seven bits a byte, the lowest first, the top bit set on every byte but the
// last: a legend's length takes one byte.
void appendLength(std::string& out, std::size_t length) {
  while (length >= 0x80) {
    out += static_cast<char>((length & 0x7f) | 0x80);
    length >>= 7;
  }
  out += static_cast<char>(length);
}

std::size_t nextLength(const std::string& in, std::size_t& at) {
  std::size_t length = 0;
  for (int shift = 0;; shift += 7) {
    const auto byte = static_cast<unsigned char>(in[at++]);
    length |= static_cast<std::size_t>(byte & 0x7f) << shift;
    if (!(byte & 0x80)) return length;
  }
}

void appendText(std::string& out, const std::string& text) {
  appendLength(out, text.size());
  out += text;
}

// The text at `at`, and `at` moved past it.
std::string nextText(const std::string& in, std::size_t& at) {
  const std::size_t length = nextLength(in, at);
  std::string text = in.substr(at, length);
  at += length;
  return text;
}

}  // namespace

PackedTemplate::PackedTemplate(const KeyTemplate& k)
    : printSizeCode_(k.printSizeCode), oddMax_(k.oddMax), evenMax_(k.evenMax) {
  std::string packed;
  appendText(packed, k.programName);
  for (const KeyLegends& key : k.keys) {
    for (const std::string& legend : key.legends) appendText(packed, legend);
    // No background is a zero; one is a one and its colour after it.
    packed += static_cast<char>(key.background.has_value());
    if (key.background) appendLength(packed, *key.background);
  }
  packed.shrink_to_fit();
  bytes_ = std::move(packed);
}

KeyTemplate PackedTemplate::unpacked() const {
  KeyTemplate k;
  std::size_t at = 0;
  k.programName = nextText(bytes_, at);
  for (KeyLegends& key : k.keys) {
    for (std::string& legend : key.legends) legend = nextText(bytes_, at);
    if (bytes_[at++]) key.background = static_cast<std::uint32_t>(nextLength(bytes_, at));
  }
  k.printSizeCode = printSizeCode_;
  k.oddMax = oddMax_;
  k.evenMax = evenMax_;
  return k;
}

}  // namespace ks::tool
