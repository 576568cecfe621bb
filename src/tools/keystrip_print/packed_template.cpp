#include "keystrip_print/packed_template.h"

#include <cstring>

namespace ks::tool {

namespace {

void append(std::string& out, const std::string& text) {
  const std::uint32_t length = static_cast<std::uint32_t>(text.size());
  char prefix[sizeof length];
  std::memcpy(prefix, &length, sizeof length);
  out.append(prefix, sizeof prefix);
  out += text;
}

// The text at `at`, and `at` moved past it.
std::string next(const std::string& in, std::size_t& at) {
  std::uint32_t length = 0;
  std::memcpy(&length, in.data() + at, sizeof length);
  at += sizeof length;
  std::string text = in.substr(at, length);
  at += length;
  return text;
}

}  // namespace

PackedTemplate::PackedTemplate(const KeyTemplate& k)
    : printSizeCode_(k.printSizeCode), oddMax_(k.oddMax), evenMax_(k.evenMax) {
  std::size_t size = sizeof(std::uint32_t) + k.programName.size();
  for (const KeyLegends& key : k.keys)
    for (const std::string& legend : key.legends) size += sizeof(std::uint32_t) + legend.size();
  texts_.reserve(size);
  append(texts_, k.programName);
  for (std::size_t key = 0; key < k.keys.size(); ++key) {
    for (const std::string& legend : k.keys[key].legends) append(texts_, legend);
    backgrounds_[key] = k.keys[key].background;
  }
}

KeyTemplate PackedTemplate::unpacked() const {
  KeyTemplate k;
  std::size_t at = 0;
  k.programName = next(texts_, at);
  for (std::size_t key = 0; key < k.keys.size(); ++key) {
    for (std::string& legend : k.keys[key].legends) legend = next(texts_, at);
    k.keys[key].background = backgrounds_[key];
  }
  k.printSizeCode = printSizeCode_;
  k.oddMax = oddMax_;
  k.evenMax = evenMax_;
  return k;
}

}  // namespace ks::tool
