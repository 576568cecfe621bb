#pragma once
// A new file that has no name of the user's until it is whole, so that a kill at any step
// leaves nothing where the user's files are. Where the file system has unnamed files
// (O_TMPFILE) it is one, and a kill leaves nothing at all; elsewhere it has a hidden name
// beside the file it is to become (".NAME.xxxxxxxx"), locked while this process holds it,
// so that a later new file for the same name can tell one that a killed run left (no
// process holds its lock) and remove it. Every routine returns 0 or an errno value.
#include <sys/types.h>

#include <string>

#include "platform/file_descriptor.h"

namespace ks::posix {

// A hidden name beside `path`: ".NAME.xxxxxxxx", the file's own name in it (its first 200
// bytes, so that it is no longer than the longest name a directory takes), and a part that
// differs from one try to the next and from one process to another.
std::string temporaryName(const std::string& path);

// Removes the hidden files that new files for `path` left behind when their process was
// killed (those of temporaryName's form that no process holds), and nothing else. The
// first removal that failed, with its errno value, is given back (an empty path: none).
struct StrayFile {
  std::string path;
  int error = 0;
};
StrayFile removeStaleTemporaries(const std::string& path);

class NewFile {
 public:
  NewFile() = default;
  ~NewFile() { (void)discard(); }
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  // Makes the new file for `path` (which it is to become, or to be numbered like) in the
  // folder of `path`, with `mode` (the umask applies). Stale hidden files of earlier runs
  // for the same name go first.
  int create(const std::string& path, mode_t mode);
  int fd() const { return fd_.get(); }
  bool open() const { return static_cast<bool>(fd_); }
  // Gives the file the name `path` too, by a link that fails with EEXIST when the name is
  // taken (two writers never share a name).
  int linkAs(const std::string& path);
  // Puts the file in place of `path` (renamed over it): from then on the name is no longer
  // this file's to remove. An unnamed file first gets a hidden name of its own.
  int renameOver(const std::string& path);
  // Closes the file: 0 or the errno value of the close.
  int close() { return fd_.close(); }
  // Removes the hidden name while the file still has one, and closes the file. Safe to call
  // at any time. A removal that failed leaves the file at `stray().path`, with its reason.
  StrayFile discard() noexcept;
  // The hidden name the file has now; empty for an unnamed file.
  const std::string& hiddenPath() const { return hidden_; }

 private:
  int giveHiddenName();
  std::string path_;
  std::string hidden_;
  UniqueFd fd_;
};

}  // namespace ks::posix
