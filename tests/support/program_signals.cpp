// The tests run the program's layers in a process set up as the program sets itself up at
// start: a write to a pipe or FIFO that nobody reads any more is an EPIPE to handle, not
// a signal that ends the process.
#include <csignal>

namespace ks::test {
namespace {

const bool kBrokenPipesAreErrors = [] {
  std::signal(SIGPIPE, SIG_IGN);
  return true;
}();

}  // namespace
}  // namespace ks::test
