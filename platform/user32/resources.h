#pragma once
// Strings and icons from the program's resources. The instance is ignored:
// the program is one module.
#include "platform/user32/handles.h"

// The string's length copied (without the terminator), 0 when there is no
// such string (ERROR_RESOURCE_NAME_NOT_FOUND) or no room.
int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int size);

// The platform's own icons, for LoadIconA(NULL, ...) and message boxes.
inline LPCSTR const IDI_APPLICATION = reinterpret_cast<LPCSTR>(32512);
inline LPCSTR const IDI_HAND = reinterpret_cast<LPCSTR>(32513);
inline LPCSTR const IDI_QUESTION = reinterpret_cast<LPCSTR>(32514);
inline LPCSTR const IDI_EXCLAMATION = reinterpret_cast<LPCSTR>(32515);
inline LPCSTR const IDI_ASTERISK = reinterpret_cast<LPCSTR>(32516);
inline LPCSTR const IDI_ERROR = IDI_HAND;
inline LPCSTR const IDI_WARNING = IDI_EXCLAMATION;
inline LPCSTR const IDI_INFORMATION = IDI_ASTERISK;

// Icons are shared: loading one twice gives the same handle, and it lives
// as long as the program. With a null instance the platform's icons above
// come first; any other id is an icon resource. An image is drawn
// with its top-left pixel's colour left out; where cells stand for pixels
// and the image carries a glyph, the glyph is drawn instead.
HICON LoadIconA(HINSTANCE instance, LPCSTR name);
BOOL DestroyIcon(HICON icon);
constexpr UINT DI_NORMAL = 0x0003;
// cx, cy of 0 mean the icon size of the system metrics.
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH flicker, UINT flags);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
