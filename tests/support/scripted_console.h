#pragma once
// A console for the tests, never linked into the program: keys come from a queue, pauses
// take no time but are recorded, the bell is counted. Waiting for a key on an empty queue
// ends the run with ScriptEnded.
#include <deque>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/console.h"

namespace ks {

struct ScriptEnded {};

class ScriptedConsole : public Console {
 public:
  // Queues each byte as an ordinary key.
  ScriptedConsole& type(std::string_view chars);
  // Queues each byte as an ordinary key that came in one bracketed paste.
  ScriptedConsole& paste(std::string_view chars);
  ScriptedConsole& press(Key k);
  ScriptedConsole& press(std::initializer_list<Key> ks);
  std::size_t pending() const { return keys_.size(); }

  Key waitKey() override;
  std::optional<Key> waitKeyFor(std::chrono::milliseconds limit) override;
  void bell() override { ++bells; }
  void pause(std::chrono::milliseconds length) override {
    if (beforePause) beforePause(screen_);
    pauses.push_back(static_cast<int>(length.count()));
  }
  std::optional<ShellFailure> runShell() override;

  int bells = 0;
  // The length of each pause in milliseconds.
  std::vector<int> pauses;
  std::vector<std::chrono::milliseconds> timedWaits;
  int shellRuns = 0;
  // What the shell does; by default it starts and returns at once.
  std::function<std::optional<ShellFailure>()> shell;
  // Called before each key is handed out, so a test can look at the screen at that moment.
  std::function<void(const Screen&)> beforeKey;
  // Called at each pause, so a test can see what a notice shows while it stays up.
  std::function<void(const Screen&)> beforePause;

 private:
  std::optional<Key> nextKey();

  std::deque<Key> keys_;
  std::uint16_t pasteRun_ = 0;
};

}  // namespace ks
