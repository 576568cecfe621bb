#pragma once
// A file is replaced only by a complete new one: a new file beside it with no name of the
// user's (see new_file.h), written, synced, given the old file's permissions and renamed
// over it, then the directory synced. A failure part way removes that new file and nothing
// else; a kill at any step leaves the old file or the new one, whole. Every routine returns
// 0 or an errno value, or a Replaced, instead of throwing.
#include <sys/types.h>

#include <string>
#include <string_view>

#include "platform/bounded_io.h"
#include "platform/file_descriptor.h"
#include "platform/new_file.h"

namespace ks::posix {

// What replaceWholeFile does when the name (after its links) is there but is not a regular
// file nor a directory: a FIFO, a socket, a device. Such a node is never renamed over.
enum class NonRegular {
  Refuse,     // fail with kNotRegularFile
  WriteInto,  // open it as it is and write the bytes into it (/dev/stdout, a pipe)
};

struct ReplaceOptions {
  NonRegular nonRegular = NonRegular::Refuse;
  // The permissions of a file that did not exist before (the umask applies); an old file's
  // own permissions are kept.
  mode_t newFileMode = 0666;
  // For NonRegular::WriteInto.
  Patience patience;
};

// How a replacement ended.
struct Replaced {
  // 0, or the errno value of the first failure.
  int error = 0;
  // The new file is in place: an error then came after the rename (the file is written,
  // whole, but the system could not confirm that it is on the disk), and is no failure of
  // the write.
  bool inPlace = false;
  // What a clean-up after a failure could not remove, and why (an empty path: nothing).
  StrayFile stray;
};

// A new file being written in the place of the one a name stands for, beside it with no
// name of the user's, and put in its place (renamed over it) only by commit, once it is
// whole and on the disk. Gone without a commit, or after a step that failed, it is removed
// again: the old file stays as it was and nothing is left behind (but what stray() names).
class Replacement {
 public:
  Replacement() = default;
  ~Replacement() { abandon(); }
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;

  // Begins replacing the regular file that `path` finally names (see replaceWholeFile), or
  // creating it with `newFileMode`. 0, or the errno value: kNotRegularFile for a name
  // that is there but no regular file (a FIFO, a socket, a device, a process's open file),
  // EISDIR, ELOOP, and EACCES or EROFS for an old file this process may not write, which
  // is refused as a write into it would be rather than renamed over.
  int begin(const std::string& path, mode_t newFileMode);
  // Adds bytes to the new file. A failure abandons it.
  int write(std::string_view bytes);
  // Syncs the new file, renames it over the old one, closes it and syncs the directory.
  // A failure before the rename abandons it; one of the close or of the directory's sync
  // comes after the new file is in place (inPlace: it is then the file, whole, but perhaps
  // not yet on the disk).
  Replaced commit();
  // Removes the new file; the old one stays. Safe to call at any time.
  void abandon() noexcept;
  // Between a begin that worked and the commit or abandon.
  bool pending() const { return file_.open(); }
  // What the last abandon could not remove, and why (an empty path: nothing).
  const StrayFile& stray() const { return stray_; }

 private:
  std::string target_;
  NewFile file_;
  StrayFile stray_;
};

// Replaces the file at `path` by one holding `bytes`, whole or not at all. A symbolic link
// (a chain of them) is kept and the file it finally names is replaced; when that file does
// not exist it is created (a dangling link is written through). A link loop gives ELOOP, a
// directory EISDIR. An old file this process may not write is refused (EACCES, EROFS), as
// a write into it would be. A temporary file of an earlier run that was killed is never in
// the way. A name that is a process's open file (/dev/stdout, /dev/fd/N, /proc/self/fd/N)
// is never renamed over: with NonRegular::WriteInto the bytes go into this process's own
// descriptor (at its offset, or appended, as its redirection says) or into a pipe or
// device as it is; otherwise it is refused (kNotRegularFile).
int replaceWholeFile(const std::string& path, std::string_view bytes, const ReplaceOptions& options = {});
// The same, telling a failure after the rename (inPlace) and what a clean-up left.
Replaced replaceWholeFileTelling(const std::string& path, std::string_view bytes, const ReplaceOptions& options = {});

// Syncs the directory that holds `path` (so that a rename in it is on the disk).
int syncDirectoryOf(const std::string& path);

}  // namespace ks::posix
