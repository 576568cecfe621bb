/*
 * Fills a static table of function pointers by looking up each listed name with dlopen and dlsym.
 * The outcome of the first attempt, table or Stop, is kept for the process: loadLibcups hands it
 * out as a Result, and libcups() turns a kept Stop into an exception.
 */
#include "keystrip_print/libcups.h"

#include <dlfcn.h>

#include <string>

namespace ks::tool {

namespace {

Result<const Libcups*> loaded() {
  // Never closed: libcups keeps its own per-thread state and handlers for the process's end.
  void* handle = ::dlopen(kLibcupsName, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return Stop{std::string("cannot load ") + kLibcupsName + " (" + ::dlerror() + ")"};
  static Libcups table;
  bool found = true;
  std::string missing;
// An older error is cleared before each lookup, so the text read after a failure belongs to that
// lookup. The first failure skips the remaining names and keeps its message.
#define KS_LIBCUPS_FIND(name)                                      \
  if (found) {                                                     \
    ::dlerror();                                                   \
    void* symbol = ::dlsym(handle, #name);                         \
    if (symbol == nullptr) {                                       \
      const char* why = ::dlerror();                               \
      missing = why != nullptr ? why : "no " #name;                \
      found = false;                                               \
    } else {                                                       \
      table.name = reinterpret_cast<decltype(table.name)>(symbol); \
    }                                                              \
  }
  KS_LIBCUPS_FUNCTIONS(KS_LIBCUPS_FIND)
#undef KS_LIBCUPS_FIND
  if (!found) return Stop{std::string("cannot load ") + kLibcupsName + " (" + missing + ")"};
  return &table;
}

}  // namespace

Result<const Libcups*> loadLibcups() {
  // A failed load is kept too, so it is not tried again.
  static const Result<const Libcups*> once = loaded();
  return once;
}

const Libcups& libcups() {
  const Result<const Libcups*> loaded = loadLibcups();
  if (!loaded) throw loaded.stop();
  return **loaded;
}

}  // namespace ks::tool
