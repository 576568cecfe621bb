#pragma once
// libcups, loaded only by a run that prints or names the default printer: every other run
// (a PDF, a preview, the text form) would carry its pages, and those of GnuTLS, Kerberos,
// Avahi and D-Bus below it, for nothing. The table holds each function this program calls,
// typed from libcups' own headers so that the compiler checks every call.
#include <cups/cups.h>
#include <cups/pwg.h>
#include <cups/raster.h>

#include "keystrip_print/result.h"

namespace ks::tool {

// The library as the dynamic linker knows it: the soname Debian's libcups2 ships.
inline constexpr const char* kLibcupsName = "libcups.so.2";

struct Libcups {
#define KS_LIBCUPS_FUNCTIONS(F) \
  F(cupsDoRequest)              \
  F(cupsEncryption)             \
  F(cupsFreeDests)              \
  F(cupsGetNamedDest)           \
  F(cupsGetOption)              \
  F(cupsGetResponse)            \
  F(cupsLastError)              \
  F(cupsLastErrorString)        \
  F(cupsRasterClose)            \
  F(cupsRasterErrorString)      \
  F(cupsRasterInitPWGHeader)    \
  F(cupsRasterOpenIO)           \
  F(cupsRasterWriteHeader2)     \
  F(cupsRasterWritePixels)      \
  F(cupsSendRequest)            \
  F(cupsServer)                 \
  F(cupsUser)                   \
  F(cupsWriteRequestData)       \
  F(httpAssembleURIf)           \
  F(httpClose)                  \
  F(httpConnect2)               \
  F(httpFlush)                  \
  F(httpSeparateURI)            \
  F(httpSetTimeout)             \
  F(ippAddBoolean)              \
  F(ippAddInteger)              \
  F(ippAddString)               \
  F(ippAddStrings)              \
  F(ippCopyAttributes)          \
  F(ippDelete)                  \
  F(ippErrorString)             \
  F(ippFindAttribute)           \
  F(ippGetBoolean)              \
  F(ippGetCollection)           \
  F(ippGetCount)                \
  F(ippGetInteger)              \
  F(ippGetOperation)            \
  F(ippGetRequestId)            \
  F(ippGetResolution)           \
  F(ippGetString)               \
  F(ippLength)                  \
  F(ippNew)                     \
  F(ippNewRequest)              \
  F(ippPort)                    \
  F(ippSetOperation)            \
  F(ippSetRequestId)            \
  F(pwgFormatSizeName)          \
  F(pwgMediaForPWG)             \
  F(pwgMediaForSize)
#define KS_LIBCUPS_MEMBER(name) decltype(&::name) name = nullptr;
  KS_LIBCUPS_FUNCTIONS(KS_LIBCUPS_MEMBER)
#undef KS_LIBCUPS_MEMBER
};

// Loads libcups on the first call and finds every function of the table; a Stop naming the
// library, in the dynamic linker's words, when it cannot. Later calls give the same answer.
Result<const Libcups*> loadLibcups();

// The table of a run that has loaded libcups; throws the load's Stop when it cannot be loaded.
const Libcups& libcups();

}  // namespace ks::tool
