#include "keystrip_print/paper.h"

#include "keystrip_print/option_words.h"

namespace ks::tool {

std::string_view paperName(Paper paper) { return wordOf(kPapers, paper); }

PaperInches paperInchesOf(Paper paper) {
  switch (paper) {
    case Paper::Letter:
      return {8.5, 11};
    case Paper::A4:
      break;
  }
  return {210 / 25.4, 297 / 25.4};
}

}  // namespace ks::tool
