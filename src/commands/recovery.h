#pragma once
// Where the error recovery goes on after a failure the user chose to retry. A command
// arms it when it begins its file work: the error context that sorts the failure, the
// file the start-up message names, and the continuation that does the work again. The
// menu clears it before each command, so a failure in a command that has armed nothing
// has no continuation to run.
#include <functional>
#include <string>
#include <utility>

namespace ks {

enum class ErrorContext {
  None,       // no file work begun
  StartUp,    // reading SETUP.PRT and SETUP.MON: any failure ends the program
  Retrieve,   // reading a template data file
  Store,      // writing a template data file
  DiskPrint,  // the printed template to a disk file
  PortPrint,  // the printed template to a printer port
  Settings,   // saving SETUP.PRT or SETUP.MON
};

using Continuation = std::function<void()>;

class Recovery {
 public:
  void arm(ErrorContext context, std::string failingFile, Continuation continuation) {
    context_ = context;
    failingFile_ = std::move(failingFile);
    continuation_ = std::move(continuation);
  }
  void clear() { arm(ErrorContext::None, "", {}); }

  ErrorContext context() const { return context_; }
  const std::string& failingFile() const { return failingFile_; }
  // A copy, so that the continuation may arm the recovery again while it runs.
  Continuation continuation() const {
    return continuation_ ? continuation_ : [] {};
  }

 private:
  ErrorContext context_ = ErrorContext::None;
  std::string failingFile_;
  Continuation continuation_;
};

}  // namespace ks
