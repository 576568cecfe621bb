#pragma once
// What every screen is drawn with: the console, the frame set of the display mode and the
// display mode itself.
#include <string>

#include "platform/console.h"
#include "platform/screen.h"

namespace ks {

// ANSI graphics draws double-line frames and highlights in bright white; plain mode draws
// frames from blanks, bars and underscores and highlights nothing (menu letters go between
// angle brackets).
enum class DisplayMode { Plain, Ansi };

// The eight pieces every frame on screen is drawn from.
struct FrameSet {
  std::string topLeft, topRight, bottomLeft, bottomRight, side, leftJunction, rightJunction;
  std::string horizontal;  // 78 characters
};

struct Ui;
// Puts the Ui in a display mode together with that mode's frame set (ui/kit.cpp).
void setDisplayMode(Ui& ui, DisplayMode mode);

struct Ui {
  explicit Ui(Console& console) : con(console) {}

  Console& con;

  Screen& scr() { return con.screen(); }
  DisplayMode mode() const { return mode_; }
  const FrameSet& frames() const { return frames_; }

 private:
  friend void setDisplayMode(Ui& ui, DisplayMode mode);
  // Set only together, so the frames are always the mode's.
  DisplayMode mode_ = DisplayMode::Plain;
  FrameSet frames_;
};

}  // namespace ks
