/*
 * Turns the calling thread's last error into one line for a message box, falling back to the bare
 * number when the system has no text for it.
 */
#include "app/lasterror/FormatLastError.h"

#include <string_view>

namespace {

// System texts close with a line break; a text without one is taken whole.
std::string_view WithoutLineBreak(std::string_view text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

} // namespace

CString& FormatLastError(CString& text)
{
    // Read before any other call, since later calls may overwrite the last error.
    const DWORD code = GetLastError();
    char* systemText = nullptr;
    const DWORD length =
        FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<LPSTR>(&systemText), 0, nullptr);
    // The view points into the system's buffer, so that buffer is freed only after Format has
    // copied the text.
    const std::string_view message =
        length > 0 && systemText ? WithoutLineBreak({systemText, length}) : std::string_view{};
    if (message.empty())
        text.Format("(errorcode = %d)", static_cast<int>(code));
    else
        text.Format("%.*s (errorcode = %d)", static_cast<int>(message.size()), message.data(), static_cast<int>(code));
    if (systemText)
        LocalFree(systemText);
    return text;
}
