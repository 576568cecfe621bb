#pragma once
// What the program has to tell once it has put the terminal back, at its end: lines that
// could not be shown on the full screen (what a failed print command wrote to its standard
// error). Kept in the order they came; a subject's newer lines take the place of its older
// ones, so a print retried many times leaves one account of its last failure.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace ks {

class EndOfRunReport {
 public:
  // The lines about `subject` (a port's name, say), replacing any kept before.
  void set(const std::string& subject, std::vector<std::string> lines);
  bool empty() const { return entries_.empty(); }
  // Forgets every line (once they have been told elsewhere).
  void clear() { entries_.clear(); }
  // Every line in the order the subjects came, each ended by a line feed, each control
  // character shown escaped by shownName (a command's output must not drive the terminal).
  std::string text() const;
  // Writes the text to `to`; false when that failed.
  bool writeTo(std::FILE* to) const;

 private:
  struct Entry {
    std::string subject;
    std::vector<std::string> lines;
  };
  std::vector<Entry> entries_;
};

}  // namespace ks
