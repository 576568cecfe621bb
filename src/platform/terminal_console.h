#pragma once
// The console on a real terminal, through ncursesw.
#include "platform/console.h"

namespace ks {

class TerminalConsole : public Console {
 public:
  TerminalConsole();
  ~TerminalConsole() override;
  std::optional<Key> pollKey() override;
  Key waitKey() override;
  std::optional<Key> waitKeyFor(std::chrono::milliseconds limit) override;
  void bell() override;
  void pause(int counts) override;
  bool runShell(std::string& why) override;
  // Gives the terminal back (also used on the way out).
  void restore();

 private:
  void present();
  std::optional<Key> readKey(int timeoutMs);
  bool active_ = false;
};

}  // namespace ks
