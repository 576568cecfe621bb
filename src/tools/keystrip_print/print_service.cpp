/*
 * Speaks IPP through libcups, either to a printer's own address or to a queue of the print
 * service. Opening a destination connects, finds the address for requests and learns the printer's
 * abilities; submitting then relies on that knowledge without asking again. The connection, the
 * deadline and the timeout mark live in one shared state, and requests other than a cancellation
 * go through one retry loop. The functions at the end choose a sheet, a raster kind and a document
 * format from the learned abilities alone, with no traffic.
 */
#include "keystrip_print/print_service.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>
#include <thread>

#include "keystrip_print/libcups.h"
#include "platform/print_time_limit.h"

namespace ks::tool {

namespace {

using Request = std::unique_ptr<ipp_t, decltype(Libcups::ippDelete)>;
using Connection = std::unique_ptr<http_t, decltype(Libcups::httpClose)>;

// Seconds for a message: "1 second", "30 seconds".
std::string secondsWords(std::chrono::milliseconds limit) {
  // Part seconds are cut off: 1500 ms reads "1 second" and 500 ms "0 seconds".
  const auto s = std::chrono::duration_cast<std::chrono::seconds>(limit).count();
  return std::to_string(s) + (s == 1 ? " second" : " seconds");
}

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The match is on lower case at the very start; any other name is looked up as a queue.
bool isPrinterAddress(const std::string& name) { return startsWith(name, "ipp://") || startsWith(name, "ipps://"); }

// The status libcups took from the last answer, as the printer or the service worded it.
std::string lastWords() {
  // When libcups has no words of its own, the general text for the status code stands in.
  const char* words = libcups().cupsLastErrorString();
  return words != nullptr && *words != '\0' ? words : libcups().ippErrorString(libcups().cupsLastError());
}

// A busy printer is asked again; everything else that is no success is final.
bool isBusy(ipp_status_t status) {
  return status == IPP_STATUS_ERROR_BUSY || status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE ||
         status == IPP_STATUS_ERROR_TEMPORARY;
}

// IPP numbers its success codes below its error codes, so one comparison covers them all.
bool isSuccess(ipp_status_t status) { return status <= IPP_STATUS_OK_EVENTS_COMPLETE; }

// An attribute the printer did not send gives an empty list, the same as one without strings. The
// zero tag accepts any value type, as the strings may come as keywords, names or MIME types.
std::vector<std::string> stringsOf(ipp_t* answer, const char* name) {
  std::vector<std::string> out;
  if (ipp_attribute_t* a = libcups().ippFindAttribute(answer, name, IPP_TAG_ZERO))
    for (int i = 0; i < libcups().ippGetCount(a); ++i)
      if (const char* s = libcups().ippGetString(a, i, nullptr)) out.emplace_back(s);
  return out;
}

int integerIn(ipp_t* collection, const char* name, int fallback) {
  // An attribute of another type counts as absent, and of several values the first is taken.
  ipp_attribute_t* a = libcups().ippFindAttribute(collection, name, IPP_TAG_INTEGER);
  return a != nullptr ? libcups().ippGetInteger(a, 0) : fallback;
}

// One media-col collection as a sheet: its size, name and margins (hundredths of a mm).
std::optional<PrinterMedia> mediaOf(ipp_t* col) {
  ipp_attribute_t* sizeAttr = libcups().ippFindAttribute(col, "media-size", IPP_TAG_BEGIN_COLLECTION);
  if (sizeAttr == nullptr) return std::nullopt;
  ipp_t* size = libcups().ippGetCollection(sizeAttr, 0);
  const int x = integerIn(size, "x-dimension", 0), y = integerIn(size, "y-dimension", 0);
  // A custom size given as a range is not a plain integer, so it reads as 0 here and the sheet is
  // left out.
  if (x <= 0 || y <= 0) return std::nullopt;
  PrinterMedia m;
  ipp_attribute_t* nameAttr = libcups().ippFindAttribute(col, "media-size-name", IPP_TAG_ZERO);
  // The printer's own name for the sheet goes first, because sheets are later matched by exact
  // name. A sheet that has no name from either source cannot be asked for and is dropped.
  if (nameAttr != nullptr && libcups().ippGetString(nameAttr, 0, nullptr) != nullptr) {
    m.name = libcups().ippGetString(nameAttr, 0, nullptr);
  } else if (pwg_media_t* pwg = libcups().pwgMediaForSize(x, y)) {
    m.name = pwg->pwg;
  } else {
    return std::nullopt;
  }
  // 21000 hundredths become 210 mm.
  m.widthMm = x / 100.0;
  m.heightMm = y / 100.0;
  m.topMm = integerIn(col, "media-top-margin", 0) / 100.0;
  m.bottomMm = integerIn(col, "media-bottom-margin", 0) / 100.0;
  m.leftMm = integerIn(col, "media-left-margin", 0) / 100.0;
  m.rightMm = integerIn(col, "media-right-margin", 0) / 100.0;
  // A missing margin also reads as 0 above, so this flag tells a printer that reports borderless
  // from one that reports nothing. The left margin speaks for all four.
  m.marginsKnown = libcups().ippFindAttribute(col, "media-left-margin", IPP_TAG_INTEGER) != nullptr;
  return m;
}

// A sheet known only by its name: its size from libcups' table, its margins unknown.
std::optional<PrinterMedia> mediaNamed(const std::string& name) {
  pwg_media_t* pwg = libcups().pwgMediaForPWG(name.c_str());
  if (pwg == nullptr) return std::nullopt;
  PrinterMedia m;
  m.name = pwg->pwg;
  m.widthMm = pwg->width / 100.0;
  m.heightMm = pwg->length / 100.0;
  return m;
}

// The first sheet of a name stays and later ones are ignored, so callers add the best-described
// sheets first.
void addMedia(std::vector<PrinterMedia>& list, PrinterMedia m) {
  for (const PrinterMedia& have : list)
    if (have.name == m.name) return;
  list.push_back(std::move(m));
}

// Whatever learnAbilities reads has to be named here, or the printer may leave it out of the
// answer.
const char* const kWantedAttributes[] = {"document-format-supported",
                                         "media-default",
                                         "media-col-default",
                                         "media-col-database",
                                         "media-col-ready",
                                         "media-supported",
                                         "pwg-raster-document-resolution-supported",
                                         "pwg-raster-document-type-supported",
                                         "operations-supported",
                                         "printer-state",
                                         "printer-state-message",
                                         "printer-state-reasons",
                                         "printer-is-accepting-jobs"};

}  // namespace

// libcups is given this object's address for its timeout callback, so it must stay where it is. It
// lives on the heap, and moving a PrintDestination moves just the pointer. The library has to be
// loaded before one is made, as the connection's deleter is taken from it.
struct PrintDestination::State {
  Connection http{nullptr, libcups().httpClose};
  std::string shown;       // the name the user knows the destination by
  std::string printerUri;  // the printer-uri of every request
  std::string resource;    // the HTTP resource the requests are posted to
  std::chrono::milliseconds limit{0};
  // The whole print is over by then, answered or not: a printer that takes the connection
  // and never says a word holds the command no longer than the time limit.
  std::chrono::steady_clock::time_point deadline;
  bool timedOut = false;  // a wait ran out of time
  PrinterAbilities abilities;
  int printerState = IPP_PSTATE_IDLE;
  bool accepting = true;
  std::string stateMessage;

  // Asked by libcups each time a wait has had no byte for a moment: go on until the deadline.
  static int keepWaiting(http_t*, void* self) {
    State& s = *static_cast<State*>(self);
    // 1 tells libcups to wait on and 0 to give up. The mark set below is how failure() later knows
    // silence from a refusal.
    if (std::chrono::steady_clock::now() < s.deadline) return 1;
    s.timedOut = true;
    return 0;
  }

  // The callback comes about every quarter of a second without data, so a wait can overrun the
  // deadline by roughly that much. It is set on the connection, which must therefore exist
  // already.
  void guard() { libcups().httpSetTimeout(http.get(), 0.25, keepWaiting, this); }

  // Why the last exchange failed, in the printer's words, or that it never answered.
  PrintFailure failure(const std::string& doing) const {
    // The timeout is looked at first: in that case there is no answer whose words could be quoted.
    if (timedOut)
      return {shown + ": no answer within " + secondsWords(limit) + " " + doing + " (" + posix::kPrintTimeoutVariable +
              ")"};
    return {shown + ": " + lastWords()};
  }

  // ippNewRequest has already put in the character set and language, and the printer's address
  // must follow them directly. Attributes for one operation are added by the caller after these.
  Request newRequest(ipp_op_t op) const {
    Request r(libcups().ippNewRequest(op), libcups().ippDelete);
    libcups().ippAddString(r.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri.c_str());
    libcups().ippAddString(r.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                           libcups().cupsUser());
    return r;
  }

  // cupsDoRequest frees the request it is given, and sending changes a request's state, so each
  // try needs a fresh one. Copying attributes does not bring the operation or the request number
  // along; they are set separately.
  static Request copyOf(const Request& request) {
    Request copy(libcups().ippNew(), libcups().ippDelete);
    libcups().ippCopyAttributes(copy.get(), request.get(), 0, nullptr, nullptr);
    libcups().ippSetOperation(copy.get(), libcups().ippGetOperation(request.get()));
    libcups().ippSetRequestId(copy.get(), libcups().ippGetRequestId(request.get()));
    return copy;
  }

  // Posts `request` with the document after it; the answer, or nothing.
  Request post(const Request& request, const std::string& document) {
    Request copy = copyOf(request);
    // The length is the request's and the document's together: a length of the document
    // alone makes a printer keep a cut-off file.
    const size_t length = libcups().ippLength(copy.get()) + document.size();
    http_status_t status = libcups().cupsSendRequest(http.get(), copy.get(), resource.c_str(), length);
    constexpr size_t kChunk = 65536;
    // A document of 150000 bytes goes out in pieces of 65536, 65536 and 18928. Any status other
    // than "continue" means the printer has stopped listening, and the rest is not sent.
    for (size_t at = 0; at < document.size() && status == HTTP_STATUS_CONTINUE; at += kChunk)
      status = libcups().cupsWriteRequestData(http.get(), document.data() + at, std::min(kChunk, document.size() - at));
    // The empty answer carries no reason itself; the caller reads that from libcups' last error.
    if (status != HTTP_STATUS_CONTINUE) return Request(nullptr, libcups().ippDelete);
    return Request(libcups().cupsGetResponse(http.get(), resource.c_str()), libcups().ippDelete);
  }

  // One request, with the document after it when there is one, asked again while the
  // printer says it is busy, until the deadline: the answer, or why there is none.
  PrintOutcome<Request> ask(const Request& request, const std::string* document, const std::string& doing) {
    // The waits double from 100 ms to 200, 400 and 800, then stay at 1000 ms, so a short job ahead
    // costs little and a long one is not pestered.
    auto pause = std::chrono::milliseconds(100);
    for (;;) {
      // Cleared for each try, so that failure() reports on the latest exchange.
      timedOut = false;
      // With a document the copy is made and freed inside post; without one, release() hands it to
      // cupsDoRequest, which frees it.
      Request answer = document != nullptr
                           ? post(request, *document)
                           : Request(libcups().cupsDoRequest(http.get(), copyOf(request).release(), resource.c_str()),
                                     libcups().ippDelete);
      const ipp_status_t status = libcups().cupsLastError();
      // Both are needed: the status alone may look like success when no answer could be read.
      if (answer && isSuccess(status)) return PrintOutcome<Request>(std::move(answer));
      // What is left of a refused exchange is dropped before the next request.
      if (document != nullptr) libcups().httpFlush(http.get());
      // No sleep is begun that would end at or past the deadline; the busy answer is then reported
      // as the failure.
      if (!isBusy(status) || timedOut || std::chrono::steady_clock::now() + pause >= deadline) return failure(doing);
      // The printer is at another job: a short wait and it is asked again.
      std::this_thread::sleep_for(pause);
      pause = std::min(pause * 2, std::chrono::milliseconds(1000));
    }
  }

  // Fills in the abilities from one answer. Attributes the printer leaves out keep their starting
  // values or give empty lists, so a sparse answer is no failure; an exchange that fails is.
  std::optional<PrintFailure> learnAbilities() {
    Request req = newRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    libcups().ippAddStrings(req.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                            static_cast<int>(std::size(kWantedAttributes)), nullptr, kWantedAttributes);
    PrintOutcome<Request> asked = ask(req, nullptr, "when asked what it takes");
    if (auto* f = std::get_if<PrintFailure>(&asked)) return *f;
    const Request& answer = std::get<Request>(asked);
    PrinterAbilities& a = abilities;
    a.formats = stringsOf(answer.get(), "document-format-supported");
    // The type must be listed by its exact name: a printer that lists just
    // "application/octet-stream" is not taken to accept PDF.
    a.takesPdf = std::find(a.formats.begin(), a.formats.end(), "application/pdf") != a.formats.end();
    a.takesRaster = std::find(a.formats.begin(), a.formats.end(), "image/pwg-raster") != a.formats.end();
    if (ipp_attribute_t* r =
            libcups().ippFindAttribute(answer.get(), "pwg-raster-document-resolution-supported", IPP_TAG_RESOLUTION))
      for (int i = 0; i < libcups().ippGetCount(r); ++i) {
        int y = 0;
        ipp_res_t units = IPP_RES_PER_INCH;
        const int x = libcups().ippGetResolution(r, i, &y, &units);
        // A raster page is made at a single dpi, so 600 x 300 is passed over, as are resolutions
        // per centimetre.
        if (x == y && units == IPP_RES_PER_INCH) a.rasterDpis.push_back(x);
      }
    a.rasterTypes = stringsOf(answer.get(), "pwg-raster-document-type-supported");
    // Loaded sheets come before the full database. As the first of a name stays, the margins of
    // what is in the printer win over another entry for the same size.
    for (const char* list : {"media-col-ready", "media-col-database"})
      if (ipp_attribute_t* db = libcups().ippFindAttribute(answer.get(), list, IPP_TAG_BEGIN_COLLECTION))
        for (int i = 0; i < libcups().ippGetCount(db); ++i)
          if (auto m = mediaOf(libcups().ippGetCollection(db, i))) addMedia(a.media, std::move(*m));
    // Names alone come last, and add just the sheets that neither list described.
    for (const std::string& name : stringsOf(answer.get(), "media-supported"))
      if (auto m = mediaNamed(name)) addMedia(a.media, std::move(*m));
    std::optional<PrinterMedia> fallback;
    // Kept in reserve: the default given by name is preferred, because the list may know its
    // margins.
    if (ipp_attribute_t* d = libcups().ippFindAttribute(answer.get(), "media-col-default", IPP_TAG_BEGIN_COLLECTION))
      fallback = mediaOf(libcups().ippGetCollection(d, 0));
    const std::vector<std::string> defaults = stringsOf(answer.get(), "media-default");
    if (!defaults.empty()) {
      // The sheet from the list brings its margins with it; one found by name in libcups' table
      // has a size but no margins.
      if (const PrinterMedia* m = findMedia(a, defaults.front()))
        a.defaultMedia = *m;
      else if (auto named = mediaNamed(defaults.front()))
        a.defaultMedia = *named;
    }
    // Used when the printer names no default or names one that is unknown here. Without a reserve
    // either, the default stays nameless and printSheetFor has to deal with it.
    if (a.defaultMedia.name.empty() && fallback) a.defaultMedia = *fallback;
    if (ipp_attribute_t* ops = libcups().ippFindAttribute(answer.get(), "operations-supported", IPP_TAG_ENUM)) {
      bool create = false, send = false;
      for (int i = 0; i < libcups().ippGetCount(ops); ++i) {
        create |= libcups().ippGetInteger(ops, i) == IPP_OP_CREATE_JOB;
        send |= libcups().ippGetInteger(ops, i) == IPP_OP_SEND_DOCUMENT;
      }
      // Creating a job is of no use without sending its document, so both operations must be
      // there. Otherwise submit sends everything in one request.
      a.createJob = create && send;
    }
    if (ipp_attribute_t* s = libcups().ippFindAttribute(answer.get(), "printer-state", IPP_TAG_ENUM))
      printerState = libcups().ippGetInteger(s, 0);
    if (ipp_attribute_t* acc = libcups().ippFindAttribute(answer.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
      accepting = libcups().ippGetBoolean(acc, 0) != 0;
    if (ipp_attribute_t* msg = libcups().ippFindAttribute(answer.get(), "printer-state-message", IPP_TAG_TEXT))
      if (const char* s = libcups().ippGetString(msg, 0, nullptr)) stateMessage = s;
    return std::nullopt;
  }

  void cancel(int jobId) {
    Request req = newRequest(IPP_OP_CANCEL_JOB);
    libcups().ippAddInteger(req.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
    // A few seconds more to take the job back, whatever is left of the limit.
    deadline = std::chrono::steady_clock::now() + std::min(limit, std::chrono::milliseconds(5000));
    timedOut = false;
    // The answer is thrown away: the caller reports why the sending failed, whether or not the job
    // could be taken back.
    libcups().ippDelete(libcups().cupsDoRequest(http.get(), req.release(), resource.c_str()));
  }

  // What keeps the print at true scale, and the sheet it is laid out for.
  static void addJobAttributes(ipp_t* req, const PrinterMedia& media) {
    libcups().ippAddString(req, IPP_TAG_JOB, IPP_TAG_KEYWORD, "media", nullptr, media.name.c_str());
    libcups().ippAddString(req, IPP_TAG_JOB, IPP_TAG_KEYWORD, "print-scaling", nullptr, "none");
    // The print service's own scaling options, which its PDF filter obeys.
    libcups().ippAddBoolean(req, IPP_TAG_JOB, "fit-to-page", 0);
    libcups().ippAddInteger(req, IPP_TAG_JOB, IPP_TAG_INTEGER, "scaling", 100);
  }
};

// The constructors, the assignment and the destructor are defined here because the unique_ptr
// needs the complete State to destroy it.
PrintDestination::PrintDestination(std::unique_ptr<State> state) : state_(std::move(state)) {}
PrintDestination::PrintDestination(PrintDestination&&) noexcept = default;
PrintDestination& PrintDestination::operator=(PrintDestination&&) noexcept = default;
PrintDestination::~PrintDestination() = default;

const std::string& PrintDestination::shownName() const { return state_->shown; }
const PrinterAbilities& PrintDestination::abilities() const { return state_->abilities; }

// Both branches must leave a connection, a shown name, a printer address and a resource behind, as
// the requests after them are built from these. The clock starts before connecting, so the
// connection time is part of the limit.
PrintOutcome<PrintDestination> PrintDestination::open(const std::string& name, std::chrono::milliseconds limit) {
  auto s = std::make_unique<State>();
  s->limit = limit;
  s->deadline = std::chrono::steady_clock::now() + limit;
  // Compared in the wide type before narrowing, so a huge limit cannot overflow the int. Two
  // hours, 7200000 ms, give a connection timeout of one hour, while the deadline keeps the full
  // limit.
  const int msec = static_cast<int>(std::min<std::chrono::milliseconds::rep>(limit.count(), 3600000));
  if (isPrinterAddress(name)) {
    // A printer's own address: spoken to directly, no print service between.
    char scheme[32], user[256], host[256], resource[1024];
    int port = 0;
    if (libcups().httpSeparateURI(HTTP_URI_CODING_ALL, name.c_str(), scheme, sizeof scheme, user, sizeof user, host,
                                  sizeof host, &port, resource, sizeof resource) < HTTP_URI_STATUS_OK)
      return PrintFailure{name + ": not a printer's address"};
    s->shown = name;
    s->printerUri = name;
    // The path within the address, such as /ipp/print, is where the requests are posted.
    s->resource = resource;
    // An ipps address insists on encryption; with plain ipp it is used when the other side asks
    // for it.
    const http_encryption_t encryption = std::strcmp(scheme, "ipps") == 0 ? HTTP_ENCRYPTION_ALWAYS
                                                                          : HTTP_ENCRYPTION_IF_REQUESTED;
    s->http.reset(libcups().httpConnect2(host, port, nullptr, AF_UNSPEC, encryption, 1, msec, nullptr));
    if (!s->http) return PrintFailure{name + ": cannot connect to the printer (" + lastWords() + ")"};
  } else {
    // A queue of the print service, or its default destination.
    s->http.reset(libcups().httpConnect2(libcups().cupsServer(), libcups().ippPort(), nullptr, AF_UNSPEC,
                                         libcups().cupsEncryption(), 1, msec, nullptr));
    if (!s->http) {
      // libcups says "Host is down" of a socket that is not there: the system says better.
      std::string why = lastWords();
      struct stat st {};
      // A server name that begins with a slash is the path of a local socket. If that file exists,
      // libcups' own reason is kept.
      if (libcups().cupsServer()[0] == '/' && ::stat(libcups().cupsServer(), &st) != 0) why = std::strerror(errno);
      return PrintFailure{std::string("cannot reach the print service at ") + libcups().cupsServer() + " (" + why +
                          ")"};
    }
    // Set before the lookup, which is itself an exchange that might wait without end.
    s->guard();
    // A null name asks for the default destination.
    std::unique_ptr<cups_dest_t, void (*)(cups_dest_t*)> dest(
        libcups().cupsGetNamedDest(s->http.get(), name.empty() ? nullptr : name.c_str(), nullptr),
        [](cups_dest_t* d) { libcups().cupsFreeDests(1, d); });
    if (!dest) {
      if (s->timedOut)
        return PrintFailure{std::string("the print service at ") + libcups().cupsServer() + " gave no answer within " +
                            secondsWords(limit) + " (" + posix::kPrintTimeoutVariable + ")"};
      if (name.empty()) {
        // libcups' own words for it say the same again.
        const std::string words = lastWords();
        return PrintFailure{words.rfind("No default destination", 0) == 0 ? std::string("no default destination")
                                                                          : "no default destination: " + words};
      }
      return PrintFailure{name + ": " + lastWords()};
    }
    // An instance is a saved set of options for a queue, shown as "queue/instance".
    s->shown = dest->instance != nullptr ? std::string(dest->name) + "/" + dest->instance : dest->name;
    const char* uri = libcups().cupsGetOption("printer-uri-supported", dest->num_options, dest->options);
    // Declared outside the if because `uri` may point into it until the address has been taken
    // apart.
    char assembled[1024];
    if (uri == nullptr) {
      libcups().httpAssembleURIf(HTTP_URI_CODING_ALL, assembled, sizeof assembled, "ipp", nullptr, "localhost",
                                 libcups().ippPort(), "/printers/%s", dest->name);
      uri = assembled;
    }
    // Copied while `dest` is alive, since an address found among its options belongs to it.
    s->printerUri = uri;
    char scheme[32], user[256], host[256], resource[1024];
    int port = 0;
    libcups().httpSeparateURI(HTTP_URI_CODING_ALL, uri, scheme, sizeof scheme, user, sizeof user, host, sizeof host,
                              &port, resource, sizeof resource);
    // Of all the parts just the resource is kept: the requests travel over the connection to the
    // print service, whatever host the address names.
    s->resource = resource;
  }
  // The direct branch has not set the timeout callback yet; for a queue this sets the same one
  // again.
  s->guard();
  if (auto why = s->learnAbilities()) return *why;
  return PrintDestination(std::move(s));
}

// The state and the accepting flag are those learned on opening, so a printer stopped since then
// is not noticed here. After these checks the job goes out in one request or in two, as the
// printer's operations allow.
PrintOutcome<int> PrintDestination::submit(const std::string& title, DocumentFormat format, const std::string& document,
                                           const PrinterMedia& media) {
  State& s = *state_;
  // A stopped queue would keep the job until someone starts it again: the user at the
  // desk hears of it now.
  if (s.printerState == IPP_PSTATE_STOPPED)
    return PrintFailure{s.shown + ": the printer is stopped" +
                        (s.stateMessage.empty() ? "" : " (" + s.stateMessage + ")")};
  if (!s.accepting)
    return PrintFailure{s.shown + ": the printer is not accepting jobs" +
                        (s.stateMessage.empty() ? "" : " (" + s.stateMessage + ")")};
  const char* mime = format == DocumentFormat::Pdf ? "application/pdf" : "image/pwg-raster";
  if (!s.abilities.createJob) {
    Request req = s.newRequest(IPP_OP_PRINT_JOB);
    libcups().ippAddString(req.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.c_str());
    libcups().ippAddString(req.get(), IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, mime);
    State::addJobAttributes(req.get(), media);
    PrintOutcome<Request> printed = s.ask(req, &document, "when sent the job");
    if (auto* f = std::get_if<PrintFailure>(&printed)) return *f;
    return integerIn(std::get<Request>(printed).get(), "job-id", 0);
  }
  // The job's name, sheet and scaling belong to this first request; the second brings the document
  // and its format.
  Request create = s.newRequest(IPP_OP_CREATE_JOB);
  libcups().ippAddString(create.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.c_str());
  State::addJobAttributes(create.get(), media);
  PrintOutcome<Request> created = s.ask(create, nullptr, "when asked for a new job");
  if (auto* f = std::get_if<PrintFailure>(&created)) return *f;
  const int jobId = integerIn(std::get<Request>(created).get(), "job-id", 0);
  // Without a number the document could not be attached to the job.
  if (jobId <= 0) return PrintFailure{s.shown + ": the printer gave the job no number"};
  Request send = s.newRequest(IPP_OP_SEND_DOCUMENT);
  libcups().ippAddInteger(send.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
  libcups().ippAddString(send.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "document-name", nullptr, title.c_str());
  libcups().ippAddString(send.get(), IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, mime);
  // Tells the printer that no further document follows, so it can close the job and print it.
  libcups().ippAddBoolean(send.get(), IPP_TAG_OPERATION, "last-document", 1);
  PrintOutcome<Request> sent = s.ask(send, &document, "when sent the document");
  if (auto* f = std::get_if<PrintFailure>(&sent)) {
    // The created job would otherwise wait for its document. The failure's words were put together
    // before this call, so the cancellation does not change them.
    s.cancel(jobId);
    return *f;
  }
  return jobId;
}

// The pointer leads into the abilities' own list and holds as long as that list is not changed;
// null means there is no sheet of exactly this name.
const PrinterMedia* findMedia(const PrinterAbilities& abilities, const std::string& name) {
  for (const PrinterMedia& m : abilities.media)
    if (m.name == name) return &m;
  return nullptr;
}

std::optional<RasterKind> rasterKindFor(const PrinterAbilities& abilities) {
  if (abilities.rasterDpis.empty()) return std::nullopt;
  // Near 300 dpi: fine enough for the cut lines and the smallest legends, small enough
  // to send quickly; the lowest above it, else the highest below.
  std::vector<int> dpis = abilities.rasterDpis;
  std::sort(dpis.begin(), dpis.end());
  auto at = std::lower_bound(dpis.begin(), dpis.end(), 300);
  // From 150, 300 and 600 this takes 300, from 150 and 600 it takes 600, and from 150 and 200 it
  // takes 200.
  const int dpi = at != dpis.end() ? *at : dpis.back();
  // In order of preference: 8-bit grey, then black alone, then colour, which takes three times the
  // data of grey for the same page.
  for (const char* type : {"sgray_8", "black_1", "srgb_8"})
    if (std::find(abilities.rasterTypes.begin(), abilities.rasterTypes.end(), type) != abilities.rasterTypes.end())
      return RasterKind{dpi, type};
  return std::nullopt;
}

// PDF is preferred when both are taken. Raster counts only if a usable resolution and type were
// found too, so a raster answer means that rasterKindFor gives a kind for the same abilities.
PrintOutcome<DocumentFormat> documentFormatFor(const PrinterAbilities& abilities) {
  if (abilities.takesPdf) return DocumentFormat::Pdf;
  if (abilities.takesRaster && rasterKindFor(abilities)) return DocumentFormat::PwgRaster;
  std::string taken;
  for (const std::string& f : abilities.formats) taken += (taken.empty() ? "" : ", ") + f;
  return PrintFailure{"the printer takes neither PDF nor PWG raster" +
                      (taken.empty() ? "" : " (it takes " + taken + ")")};
}

}  // namespace ks::tool
