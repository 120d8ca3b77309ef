/*
 * Writes one time-stamped line with the process id to standard error, adding the newline itself.
 */
#include "zavexsys/core/DaemonLog.h"

#include <unistd.h>

#include <cstdarg>
#include <ctime>

namespace zavexsys {

void Log(const char* format, ...)
{
    // Stays empty if the local time cannot be worked out; the line then lacks its stamp.
    char stamp[32] = "";
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local))
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    std::fprintf(stderr, "%s ZAVEX.SYS[%d]: ", stamp, static_cast<int>(::getpid()));
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

} // namespace zavexsys
