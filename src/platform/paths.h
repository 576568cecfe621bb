#pragma once
// What the file layer works out of a path: its folder, where its links lead, and the name a
// DOS user means by it.
#include <string>

namespace ks::posix {

// The folder that holds `path`: "." for a bare name, "/" for a name at the root.
std::string parentFolder(const std::string& path);

// The name `path` finally stands for after following the symbolic links of its last
// component (a chain of them, each relative to the directory of the link): `path` itself
// when it is no link. ELOOP for a loop or a chain too long; the name may not exist. A link
// on /proc (a process's open file) is not followed: it is the name given back.
int followLinks(const std::string& path, std::string& target);

// True when the symbolic link `link` lives on /proc, where a link is a process's open file
// (fd/1, reached as /dev/stdout or /dev/fd/1), its directory or its program: its text,
// "pipe:[1234]" or the path of a file opened for appending, is no name to go on from.
bool onProc(const std::string& link);

// The path with each of its components that is missing replaced by an existing one that
// differs only in letter case, as a DOS user expects a name to be found. From the first
// component that matches nothing on, the rest stays as given (so the directory of a
// missing file is still found). A relative path stays relative.
std::string findIgnoringCase(const std::string& path);

}  // namespace ks::posix
