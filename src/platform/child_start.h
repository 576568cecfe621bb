#pragma once
// Starting a child process that sets itself up with a few system calls and then becomes
// another program.
#include <sys/types.h>

namespace ks::posix {

// The child's side of startChild: system calls only, on values its parent made ready in
// `context`, ending in an exec or in _exit; it never returns.
using ChildSteps = void (*)(const void* context);

// Starts a child that runs `steps(context)` with every signal blocked and every handler of
// this process put back to the default (so its steps set the signal mask the program they
// start is to have). The parent goes on once the child has exec'd or ended. The child's
// pid, or -1 with errno set.
pid_t startChild(ChildSteps steps, const void* context);

}  // namespace ks::posix
