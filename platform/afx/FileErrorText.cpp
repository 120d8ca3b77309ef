/*
 * Words the failure of opening or saving a file, and cuts a document title down to a proposed file
 * name. FileErrorText joins the path with the text from SystemText, which asks Windows and falls
 * back to the error number.
 */
#include "platform/afx/FileErrorText.h"

#include <cstring>
#include <string_view>

#include "platform/kernel32/kernel32.h"

namespace {

CString SystemText(DWORD error)
{
    char* text = nullptr;
    // The system allocates this buffer, so it must be given back with LocalFree once copied.
    const DWORD length =
        FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
    std::string_view message = length > 0 && text ? std::string_view(text, length) : std::string_view{};
    // System texts usually end in a line break.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.remove_suffix(1);
    CString result(message);
    if (text)
        LocalFree(text);
    if (result.IsEmpty())
        result.Format("error %lu", static_cast<unsigned long>(error));
    return result;
}

} // namespace

CString zx::afx::FileErrorText(LPCSTR path, BOOL saving, DWORD error)
{
    return CString(saving ? "Can't save the file \"" : "Can't open the file \"") + (path ? path : "") +
           "\": " + SystemText(error);
}

CString zx::afx::ProposedFileName(const CString& title)
{
    const std::string_view text = title.View();
    // Without a match this is npos and the whole title is kept; "Plan #2" gives "Plan".
    const std::size_t bad = text.find_first_of(" #%;/\\");
    return CString(text.substr(0, bad));
}
