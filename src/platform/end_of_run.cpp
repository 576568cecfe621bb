/*
 * Keeps one entry per subject in memory and turns them all into one escaped text when asked to
 * write.
 */
#include "platform/end_of_run.h"

#include <algorithm>

#include "core/shown_name.h"

namespace ks {

void EndOfRunReport::set(const std::string& subject, std::vector<std::string> lines) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.subject == subject; });
  // Erased and appended, not overwritten: after A, B, A the order is B, A.
  if (it != entries_.end()) entries_.erase(it);
  entries_.push_back({subject, std::move(lines)});
}

std::string EndOfRunReport::text() const {
  std::string out;
  for (const Entry& e : entries_)
    for (const std::string& line : e.lines) out += shownName(line) + "\n";
  return out;
}

bool EndOfRunReport::writeTo(std::FILE* to) const {
  const std::string t = text();
  // A write error may show only when the buffer is flushed.
  return std::fwrite(t.data(), 1, t.size(), to) == t.size() && std::fflush(to) == 0;
}

}  // namespace ks
