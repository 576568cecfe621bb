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

// What kept the command interpreter from running: the step that failed, with its errno
// value, and the shell that was tried. The command that asked words it for its screen.
struct ShellFailure {
  enum class Step {
    Prepare,  // the program could not make the pipe or the process for it
    Start,    // the shell itself could not be started (its exec failed)
  };
  Step step;
  int error;
  std::string shell;
};

class Console {
 public:
  virtual ~Console() = default;

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }

  // Blocks until a key comes. The screen is shown up to date before waiting.
  virtual Key waitKey() = 0;
  // Blocks until a key comes or the time runs out (the title wait).
  virtual std::optional<Key> waitKeyFor(std::chrono::milliseconds limit) = 0;
  virtual void bell() = 0;
  // A fixed delay; keys typed meanwhile stay queued for later.
  virtual void pause(std::chrono::milliseconds length) = 0;
  // Runs the command interpreter interactively and returns when the user leaves it:
  // nothing when it ran, else what kept it from starting.
  virtual std::optional<ShellFailure> runShell() = 0;
  // Shows the screen as it stands, before a step that may take a while without reading a
  // key (a print to a slow printer), so that its progress message can be seen meanwhile.
  virtual void show() {}

 protected:
  Screen screen_;
};

}  // namespace ks
