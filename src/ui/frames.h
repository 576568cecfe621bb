#pragma once
#include <string>

namespace ks {

// The eight pieces every frame on screen is drawn from.
struct FrameSet {
  std::string topLeft, topRight, bottomLeft, bottomRight, side, leftJunction, rightJunction;
  std::string horizontal;  // 78 characters
};

}  // namespace ks
