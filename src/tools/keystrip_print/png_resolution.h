#pragma once
// The PNG's resolution, recorded so that other programs print the picture at true size.
#include <string>

namespace ks::tool {

// `png` (as cairo writes it, with no pHYs chunk) with a pHYs chunk after its header saying
// `dpi` dots per inch, in the chunk's unit of pixels per metre. A PNG it does not
// recognise is returned as it is.
std::string withResolution(std::string png, int dpi);

}  // namespace ks::tool
