#pragma once
// The version both commands show (the title screen, --version, a PDF's creator): the
// project's version, which the build defines; "unknown" for a build that does not.
#ifndef KEYSTRIP_VERSION
#define KEYSTRIP_VERSION "unknown"
#endif
