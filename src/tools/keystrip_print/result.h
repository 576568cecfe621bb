#pragma once
// How each step of keystrip-print ends: with what it made, or with the end of the run, a
// line for standard error and the exit status. One type for every step, from reading the
// command line to writing the output; a failure deep inside a drawing (cairo, libpng, the
// font) is thrown as the same Stop and caught where the drawing was asked for.
#include <ostream>
#include <string>
#include <utility>
#include <variant>

namespace ks::tool {

inline constexpr int kExitOk = 0;
inline constexpr int kExitBadFile = 1;
inline constexpr int kExitUsage = 2;

// The end of a run. The message is worded for "keystrip-print: <message>" and may be empty
// (nothing more to say); a usage error is followed by the line that points to --help.
struct Stop {
  std::string message;
  int status = kExitBadFile;
};

inline Stop usageStop(std::string message) { return {std::move(message), kExitUsage}; }

// Says the stop on `err` and gives its exit status.
inline int reported(const Stop& stop, std::ostream& err) {
  if (!stop.message.empty()) err << "keystrip-print: " << stop.message << "\n";
  if (stop.status == kExitUsage) err << "Try 'keystrip-print --help' for more information.\n";
  return stop.status;
}

// A step that makes nothing but may stop the run.
struct Done {};

template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : v_(std::move(value)) {}   // NOLINT: a step returns its value as it is
  Result(Stop stop) : v_(std::move(stop)) {}  // NOLINT: or the end of the run
  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& operator*() { return std::get<0>(v_); }
  const T& operator*() const { return std::get<0>(v_); }
  T* operator->() { return &std::get<0>(v_); }
  const T* operator->() const { return &std::get<0>(v_); }
  const Stop& stop() const { return std::get<1>(v_); }

 private:
  std::variant<T, Stop> v_;
};

}  // namespace ks::tool
