#include "printing/render.h"

#include "shell/state.h"

namespace ks {

// Still to be built.
std::string centreText(std::string_view text, int) { return std::string(text); }
std::vector<PrintedLine> renderLines(const RenderInput&) { return {}; }
std::string streamBytes(const std::vector<PrintedLine>&) { return {}; }
void prepareCentredLegends(State&) {}
void prepareNameField(State&) {}
void renderTemplate(State&) {}

}  // namespace ks
