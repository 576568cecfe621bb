#pragma once
// A template held compactly: a document of a thousand strips keeps each template from its
// reading until its page is drawn, and a laid-out strip or the template's fifty-odd strings
// would take several kilobytes each.
#include <optional>
#include <string>

#include "core/key_template.h"

namespace ks::tool {

class PackedTemplate {
 public:
  explicit PackedTemplate(const KeyTemplate& k);
  // The template as it was given, every text byte for byte.
  KeyTemplate unpacked() const;

 private:
  // The program name, then every key's four legends, each after its length, and the
  // key's background.
  std::string bytes_;
  int printSizeCode_;
  std::optional<int> oddMax_, evenMax_;
};

}  // namespace ks::tool
