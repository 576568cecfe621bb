#pragma once
// Printing through the system's print service (CUPS) or straight to a printer's own IPP
// address, with libcups: finding the destination, asking it what it takes, and sending it
// one job. Every exchange is bounded by the print time limit.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace ks::tool {

// What went wrong, in the printer's or the print service's own words where it gave any.
struct PrintFailure {
  std::string words;
};
template <typename T>
using PrintOutcome = std::variant<T, PrintFailure>;

// A sheet the printer takes, with the edges it cannot print on.
struct PrinterMedia {
  std::string name;  // the PWG name: "iso_a4_210x297mm", "na_letter_8.5x11in"
  double widthMm = 0;
  double heightMm = 0;
  double topMm = 0, bottomMm = 0, leftMm = 0, rightMm = 0;
  bool marginsKnown = false;  // the printer said what it cannot print on
};

enum class DocumentFormat { Pdf, PwgRaster };

// The raster a printer that takes no PDF is sent.
struct RasterKind {
  int dpi = 0;
  std::string type;  // "sgray_8", "black_1" or "srgb_8"
};

// What the destination said about itself.
struct PrinterAbilities {
  bool takesPdf = false;
  bool takesRaster = false;
  std::vector<std::string> formats;  // document-format-supported, for a refusal's words
  std::vector<int> rasterDpis;       // square resolutions of the raster, in dots per inch
  std::vector<std::string> rasterTypes;
  std::vector<PrinterMedia> media;  // what it has, with its margins
  PrinterMedia defaultMedia;
  bool createJob = true;  // it takes Create-Job and Send-Document, not only Print-Job
};

// The destination as the user named it: empty for the default one, a queue's name, or an
// ipp:// or ipps:// address.
class PrintDestination {
 public:
  // Finds the destination and asks it what it takes; nothing is printed yet.
  static PrintOutcome<PrintDestination> open(const std::string& name, std::chrono::milliseconds limit);

  PrintDestination(PrintDestination&&) noexcept;
  PrintDestination& operator=(PrintDestination&&) noexcept;
  ~PrintDestination();

  // The destination as the one line after a print names it: the queue's name or the address.
  const std::string& shownName() const;
  const PrinterAbilities& abilities() const;

  // Sends `document` as one job; the job's number, or why there is none. A job created on
  // the way to a failure is cancelled. A printer that says it is busy is asked again until
  // the time limit.
  PrintOutcome<int> submit(const std::string& title, DocumentFormat format, const std::string& document,
                           const PrinterMedia& media);

  struct State;

 private:
  explicit PrintDestination(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

// The media of `abilities` by its PWG name, or nothing when the printer has no such sheet.
const PrinterMedia* findMedia(const PrinterAbilities& abilities, const std::string& name);

// The raster a printer of these abilities is sent: a resolution near 300 dpi and the
// deepest grey it takes. Nothing when it takes none this program makes.
std::optional<RasterKind> rasterKindFor(const PrinterAbilities& abilities);

// The print's document format, or why the printer takes neither.
PrintOutcome<DocumentFormat> documentFormatFor(const PrinterAbilities& abilities);

}  // namespace ks::tool
