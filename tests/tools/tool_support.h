#pragma once
// Shared pieces for the keystrip-print tests: running the built binary, writing template
// data files in the documented form, and reading a PDF back with poppler's tools.
#include <fcntl.h>
#include <grp.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/record.h"
#include "core/template_data.h"

namespace ks::test {

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

inline std::string slurp(std::FILE* f) {
  std::string s;
  std::rewind(f);
  char buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  return s;
}

// The user and group a run as someone who may not write other people's files takes when
// the tests run as root ("nobody" on Debian), for whom a file's permissions mean nothing.
inline constexpr uid_t kUnprivilegedId = 65534;

// Runs `program args...` in `cwd` with `in` (-1: ours), `out` and `err` as its standard
// input, output and error, and waits for its end. `unprivileged`: as kUnprivilegedId when
// the tests run as root. Its exit status, 128 + the signal that ended it, 126 when `cwd`
// cannot be entered, 127 when the program cannot be run; -1 when no child could be made.
inline int runWithFiles(const std::string& program, const std::vector<std::string>& args,
                        const std::filesystem::path& cwd, int in, int out, int err, bool unprivileged = false) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int status = -1;
  pid_t pid = -1;
  if (unprivileged && ::geteuid() == 0) {
    // Only a child of our own can give up root before its exec.
    pid = ::fork();
    if (pid == 0) {
      if (in >= 0) ::dup2(in, 0);
      ::dup2(out, 1);
      ::dup2(err, 2);
      if (::chdir(cwd.c_str()) != 0) ::_exit(126);
      if (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivilegedId) != 0 || ::setuid(kUnprivilegedId) != 0)
        ::_exit(126);
      ::execvp(program.c_str(), argv.data());
      ::_exit(127);
    }
  } else {
    // A spawn, not a fork: this test process is large, and a fork copies its page tables.
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    if (in >= 0) ::posix_spawn_file_actions_adddup2(&actions, in, 0);
    ::posix_spawn_file_actions_adddup2(&actions, out, 1);
    ::posix_spawn_file_actions_adddup2(&actions, err, 2);
    ::posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    const int e = ::posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (e != 0) {
      // Its failed step is told only by its errno: the folder's, when it cannot be entered.
      pid = -1;
      const bool enterable = std::filesystem::is_directory(cwd) && ::access(cwd.c_str(), X_OK) == 0;
      status = W_EXITCODE(enterable ? 127 : 126, 0);
    }
  }
  while (pid > 0 && ::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (status == -1) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Runs `program args...` in `cwd` with `input` on its standard input (see runWithFiles).
inline ToolRun runProgram(const std::string& program, const std::vector<std::string>& args,
                          const std::filesystem::path& cwd, const std::string& input = "", bool unprivileged = false) {
  std::FILE* in = std::tmpfile();
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  std::fwrite(input.data(), 1, input.size(), in);
  std::fflush(in);
  std::rewind(in);
  ToolRun r;
  r.status = runWithFiles(program, args, cwd, fileno(in), fileno(out), fileno(err), unprivileged);
  r.out = slurp(out);
  r.err = slurp(err);
  std::fclose(in);
  std::fclose(out);
  std::fclose(err);
  return r;
}

inline ToolRun runKeystripPrint(const std::vector<std::string>& args, const std::filesystem::path& cwd,
                                const std::string& input = "", bool unprivileged = false) {
  return runProgram(KEYSTRIP_PRINT_BINARY, args, cwd, input, unprivileged);
}

// Whether a process as kUnprivilegedId may start `program` in `cwd`: every folder above
// both must let it through, which a checkout in root's own home folder, or in a folder
// made by mktemp -d, does not.
inline bool unprivilegedMayRun(const std::string& program, const std::filesystem::path& cwd) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivilegedId) != 0 || ::setuid(kUnprivilegedId) != 0) ::_exit(1);
    ::_exit(::access(program.c_str(), X_OK) == 0 && ::access(cwd.c_str(), X_OK) == 0 ? 0 : 1);
  }
  int status = 0;
  while (pid > 0 && ::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return pid > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// keystrip-print as a run as kUnprivilegedId can start it: the built binary itself when
// the tests are no root's or it is within reach, else a copy in `spare` (a folder of the
// test's own, opened to everyone). Empty `program`, and the reason, when neither will do.
struct UnprivilegedTool {
  std::string program;
  std::string whyNot;
};
// KEYSTRIP_TEST_PRINT_BINARY names another build's keystrip-print to take instead (the
// fresh-clone test points it at the clone's, in a folder only root may enter).
inline UnprivilegedTool unprivilegedKeystripPrint(const std::filesystem::path& spare,
                                                  const std::filesystem::path& cwd) {
  namespace fs = std::filesystem;
  const char* other = std::getenv("KEYSTRIP_TEST_PRINT_BINARY");
  const std::string built = other && *other ? other : KEYSTRIP_PRINT_BINARY;
  if (::geteuid() != 0 || unprivilegedMayRun(built, cwd)) return {built, ""};
  const fs::path copy = spare / "keystrip-print";
  std::error_code ec;
  fs::copy_file(built, copy, fs::copy_options::overwrite_existing, ec);
  if (!ec) fs::permissions(spare, fs::perms(0755), ec);
  if (!ec) fs::permissions(copy, fs::perms(0755), ec);
  if (ec) return {"", "cannot copy " + built + " to " + copy.string() + ": " + ec.message()};
  if (!unprivilegedMayRun(copy.string(), cwd))
    return {"", "user " + std::to_string(kUnprivilegedId) + " can reach neither " + built + " nor its copy " +
                    copy.string() + " (the temporary folder " + fs::temp_directory_path().string() +
                    " is closed to it)"};
  return {copy.string(), ""};
}

// An environment variable set (or, with a null value, unset) for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_.c_str(), old_->c_str(), 1);
    } else {
      ::unsetenv(name_.c_str());
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// Asked of the shell once a run: the tests ask again before each case that needs it.
inline bool haveProgram(const std::string& name) {
  static std::map<std::string, bool> known;
  const auto [at, fresh] = known.try_emplace(name, false);
  if (fresh) at->second = std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
  return at->second;
}

// Why a test that reads a PDF back cannot run: the first of these poppler tools that is
// not installed, named; empty when all are.
inline std::string missingPoppler(std::initializer_list<const char*> programs) {
  for (const char* p : programs)
    if (!haveProgram(p)) return std::string(p) + " is not installed (./test installs poppler-utils)";
  return "";
}

// A template data file as the program stores it: the name, the print size code and both
// maxima on the first line, then the forty legends one to a line.
inline std::string templateFileBytes(const TemplateData& t) {
  RecordWriter w;
  w.text(t.programName).number(t.printSizeCode).number(t.evenMax).number(t.oddMax).endRecord();
  for (int i = 1; i <= kLegends; ++i) w.text(t.legend[static_cast<std::size_t>(i)]).endRecord();
  return w.bytes();
}

// A template at a print size with a few legends: F1 alone "Help", Ctrl+F1 "Save",
// F2 alone "Quit", Alt+F10 "Exit", Shift+F5 "Find".
inline TemplateData sampleTemplate(int printSizeCode) {
  TemplateData t;
  templateReset(t);
  t.programName = "Tabulo";
  setPrintSize(t, printSizeCode);
  t.legend[1] = "Help";
  t.legend[11] = "Save";
  t.legend[2] = "Quit";
  t.legend[40] = "Exit";
  t.legend[25] = "Find";
  return t;
}

// One word of `pdftotext -bbox`, in points from the top left corner of the page.
struct PdfWord {
  double xMin, yMin, xMax, yMax;
  std::string text;
};

struct PdfText {
  double width = 0, height = 0;
  int pages = 0;
  std::vector<PdfWord> words;
};

inline std::string unescapeHtml(std::string s) {
  const std::pair<const char*, const char*> entities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}};
  for (auto [from, to] : entities)
    for (std::size_t p; (p = s.find(from)) != std::string::npos;) s.replace(p, std::strlen(from), to);
  return s;
}

inline PdfText readPdfText(const std::filesystem::path& pdf) {
  PdfText t;
  std::filesystem::path html = pdf.string() + ".html";
  ToolRun r = runProgram("pdftotext", {"-bbox", pdf.string(), html.string()}, pdf.parent_path());
  if (r.status != 0) return t;
  std::ifstream in(html);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string doc = ss.str();
  static const std::regex page(R"re(<page width="([0-9.]+)" height="([0-9.]+)">)re");
  static const std::regex word(
      R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  for (auto it = std::sregex_iterator(doc.begin(), doc.end(), page); it != std::sregex_iterator(); ++it) {
    ++t.pages;
    t.width = std::stod((*it)[1]);
    t.height = std::stod((*it)[2]);
  }
  for (auto it = std::sregex_iterator(doc.begin(), doc.end(), word); it != std::sregex_iterator(); ++it)
    t.words.push_back(
        {std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4]), unescapeHtml((*it)[5])});
  return t;
}

// The words with exactly this text, top to bottom and left to right.
inline std::vector<PdfWord> wordsWithText(const PdfText& t, const std::string& text) {
  std::vector<PdfWord> out;
  for (const PdfWord& w : t.words)
    if (w.text == text) out.push_back(w);
  std::sort(out.begin(), out.end(),
            [](const PdfWord& a, const PdfWord& b) { return a.yMin != b.yMin ? a.yMin < b.yMin : a.xMin < b.xMin; });
  return out;
}

// A grey-scale rendering of page 1 (P5 PGM) at `dpi`: the whole page, or `rows` of its
// rows from `top` down (0: to the bottom), where a test looks only there.
struct GreyImage {
  int width = 0, height = 0;  // the rows rendered
  int top = 0;                // the page's row that the first of them is
  std::vector<unsigned char> pixels;
  // The pixel at x, y of the page: y from top to top + height - 1.
  int at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y - top) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
  }
};

inline GreyImage renderGrey(const std::filesystem::path& pdf, int dpi, int top = 0, int rows = 0) {
  GreyImage img;
  img.top = top;
  std::filesystem::path base = pdf.string() + "-grey";
  ToolRun r = runProgram("pdftoppm",
                         {"-gray", "-r", std::to_string(dpi), "-y", std::to_string(top), "-H", std::to_string(rows),
                          "-singlefile", pdf.string(), base.string()},
                         pdf.parent_path());
  if (r.status != 0) return img;
  std::ifstream in(base.string() + ".pgm", std::ios::binary);
  std::string magic;
  int maxval = 0;
  in >> magic >> img.width >> img.height >> maxval;
  in.get();
  if (magic != "P5" || maxval != 255) return GreyImage{};
  img.pixels.resize(static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height));
  in.read(reinterpret_cast<char*>(img.pixels.data()), static_cast<std::streamsize>(img.pixels.size()));
  return img;
}

}  // namespace ks::test
