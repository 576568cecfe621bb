#pragma once
// The seam between the program and the world: the screen, the keyboard, the bell, pauses
// and the command interpreter. The terminal backend and the scripted test console
// implement it; the program logic sees only this.
#include <chrono>
#include <optional>
#include <string>

#include "platform/key.h"
#include "platform/screen.h"

namespace ks {

class Console {
 public:
  virtual ~Console() = default;

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }

  // A key if one is waiting, else nothing. Never blocks.
  virtual std::optional<Key> pollKey() = 0;
  // Blocks until a key comes. The screen is shown up to date before waiting.
  virtual Key waitKey() = 0;
  // Blocks until a key comes or the time runs out (the title wait).
  virtual std::optional<Key> waitKeyFor(std::chrono::milliseconds limit) = 0;
  virtual void bell() = 0;
  // A delay of the given number of counts: 1000 counts last about a second.
  virtual void pause(int counts) = 0;
  // Runs the command interpreter interactively and returns when the user leaves it.
  // Returns false, with a reason in `why`, when it could not be started.
  virtual bool runShell(std::string& why) = 0;
  // Shows the screen as it stands, before a step that may take a while without reading a
  // key (a print to a slow printer), so that its progress message can be seen meanwhile.
  virtual void show() {}

 protected:
  Screen screen_;
};

}  // namespace ks
