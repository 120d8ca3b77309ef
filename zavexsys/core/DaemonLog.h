#pragma once
// The daemon's one way to speak: a line on standard error, which the
// service manager points at the service's log file.
#include <cstdio>

namespace zavexsys {
void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
}
