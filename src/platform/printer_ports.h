#pragma once
// Where a printer port's bytes go. In order:
//  - KEYSTRIP_LPTn, when set: a device or file; "|COMMAND", a command that receives the
//    printer stream on its standard input; "template|COMMAND", a command that receives the
//    template's data file instead (the bytes a store writes), for any layout of
//    keystrip-print; "printer:", "printer:NAME" or an ipp:// or ipps:// address, a
//    printer of the system's print service (its default destination, the queue NAME) or
//    one spoken to directly, which keystrip-print prints on;
//  - the port's device, /dev/lp0../dev/lp3, when it exists;
//  - with keystrip-print found beside this program's binary or on PATH: the system's
//    default printer when it has one, else keystrip-print's printer emulator: each print
//    becomes a new numbered PDF in the working folder (LPT1-001.PDF, ...), named only once
//    it is whole (see numberFile). Either way LPT2 prints the top-row strip of the
//    template, the other ports the classic drawing as a 9-pin printer prints it;
//  - the device all the same, which then fails as a missing printer does.
#include <functional>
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
    PrintService,     // keystrip-print onto a printer of the print service
  };
  Kind kind = Kind::Device;
  // The path, the command, the emulator's binary, or the printer: empty for the default
  // destination, a queue's name or a printer's address.
  std::string where;
  bool operator==(const PortRoute&) const = default;
};

// The route of port 1 to 4. `variable` is KEYSTRIP_LPTn (null or empty: not set),
// `deviceExists` whether /dev/lp<n-1> is there, `emulator` keystrip-print's path (empty:
// none found), `hasDefaultPrinter` asked only for a port with neither (empty: the system
// has none).
PortRoute portRoute(int port, const char* variable, bool deviceExists, const std::string& emulator,
                    const std::function<bool()>& hasDefaultPrinter = {});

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

// The command that prints the port's drawing on `printer` (empty: the default
// destination) with keystrip-print at `emulator`. What keystrip-print says, its line
// naming the job too, goes to its standard error, where the port's account is read from.
std::string printServiceCommand(int port, const std::string& emulator, const std::string& printer);

// The command that ends with status 0 when the system has a default printer.
std::string defaultPrinterCommand(const std::string& emulator);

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
