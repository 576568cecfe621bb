#pragma once
// Where a printer port's bytes go. In order:
//  - KEYSTRIP_LPTn, when set: a device or file; "|COMMAND", a command that receives the
//    printer stream on its standard input; "template|COMMAND", a command that receives the
//    template's data file instead (the bytes a store writes), for any layout of
//    keystrip-print;
//  - the port's device, /dev/lp0../dev/lp3, when it exists;
//  - keystrip-print's printer emulator, found beside this program's binary or on PATH:
//    each print becomes a new numbered PDF in the working folder (LPT1-001.PDF, ...), named
//    only once it is whole (see numberFile), LPT2
//    the top-row strip of the template, the other ports the classic drawing as a 9-pin
//    printer prints it;
//  - the device all the same, which then fails as a missing printer does.
#include <optional>
#include <string>

#include "platform/new_file.h"

namespace ks {

struct PortRoute {
  enum class Kind {
    Device,           // the port's device: opened, never created
    File,             // a device or file named in the variable: created or emptied
    StreamCommand,    // a command that receives the printer stream
    TemplateCommand,  // a command that receives the template's data file
    Emulator,         // keystrip-print into a new numbered PDF
  };
  Kind kind = Kind::Device;
  std::string where;  // the path, the command, or the emulator's binary
  bool operator==(const PortRoute&) const = default;
};

// The route of port 1 to 4. `variable` is KEYSTRIP_LPTn (null or empty: not set),
// `deviceExists` whether /dev/lp<n-1> is there, `emulator` keystrip-print's path (empty:
// none found).
PortRoute portRoute(int port, const char* variable, bool deviceExists, const std::string& emulator);

// The name the program gives port 1 to 4: LPT1 to LPT4.
std::string portName(int port);

// The device of port 1 to 4.
std::string portDevice(int port);

// Whether the emulator of the port draws from the template (the top-row strip of LPT2)
// rather than from the printer stream.
bool emulatorTakesTemplate(int port);

// The command that makes the port's PDF with the emulator at `emulator`, written to its
// standard output (the new file that the print numbers once it is whole).
std::string emulatorCommand(int port, const std::string& emulator);

// keystrip-print, where this program finds it: in `programDir` (the folder of its own
// binary) or else in the first folder of `path` (the PATH variable) that has it.
std::optional<std::string> findEmulator(const std::string& programDir, const char* path);

// The folder of this program's own binary; empty when the system does not say.
std::string ownProgramDir();

// Gives `file`, a whole new file in `dir`, the name "<prefix>NNN<suffix>" there, NNN being
// one more than the highest number such a name in `dir` has (001 for the first), by a link
// that fails when the name exists: another program may take a number between the look and
// the link, and then the next is taken. So a numbered file appears only whole, never over
// another. The file name (without `dir`), or the errno value of the failure.
struct NumberedFile {
  std::string name;
  int error = 0;
};
NumberedFile numberFile(posix::NewFile& file, const std::string& dir, const std::string& prefix,
                        const std::string& suffix);

}  // namespace ks
