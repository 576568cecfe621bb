#pragma once
// Numbers as keystrip-print's messages and help write them.
#include <string>

namespace ks::tool {

// A number with `decimals` decimals at most and no trailing zeros: "11", "11.69", "0.5".
std::string shortNumber(double v, int decimals = 2);

// A number given on the command line as it was written: "11.695", "12".
std::string givenNumber(double v);

}  // namespace ks::tool
