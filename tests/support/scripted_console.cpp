/*
 * Scripted keys go into one queue, and both waits take them out through nextKey, so the beforeKey
 * hook runs for every key handed out.
 */
#include "support/scripted_console.h"

namespace ks {

ScriptedConsole& ScriptedConsole::type(std::string_view chars) {
  for (char c : chars) keys_.push_back(Key::ch(static_cast<std::uint8_t>(c)));
  return *this;
}

ScriptedConsole& ScriptedConsole::paste(std::string_view chars) {
  // The 16-bit number wraps from 65535 to 1, so no paste is ever numbered 0.
  if (++pasteRun_ == 0) pasteRun_ = 1;
  for (char c : chars) {
    Key k = Key::ch(static_cast<std::uint8_t>(c));
    k.paste = pasteRun_;
    keys_.push_back(k);
  }
  return *this;
}

ScriptedConsole& ScriptedConsole::press(Key k) {
  keys_.push_back(k);
  return *this;
}

ScriptedConsole& ScriptedConsole::press(std::initializer_list<Key> ks) {
  for (Key k : ks) keys_.push_back(k);
  return *this;
}

std::optional<Key> ScriptedConsole::nextKey() {
  if (keys_.empty()) return std::nullopt;
  // Runs before the pop, so pending() still counts this key.
  if (beforeKey) beforeKey(screen_);
  Key k = keys_.front();
  keys_.pop_front();
  return k;
}

Key ScriptedConsole::waitKey() {
  if (keys_.empty()) throw ScriptEnded{};
  return *nextKey();
}

std::optional<Key> ScriptedConsole::waitKeyFor(std::chrono::milliseconds limit) {
  // Recorded even when a key is ready; an empty queue gives nullopt at once, as a wait that ran
  // out.
  timedWaits.push_back(limit);
  return nextKey();
}

std::optional<ShellFailure> ScriptedConsole::runShell() {
  ++shellRuns;
  return shell ? shell() : std::nullopt;
}

}  // namespace ks
