#pragma once
// Code pages. The layer's ANSI code page is UTF-8: Linux file names are
// bytes that are by convention UTF-8, and a single-byte code page would
// lose every name outside its range.
#include "platform/kernel32/WinTypes.h"

constexpr UINT CP_ACP = 0;
constexpr UINT CP_OEMCP = 1;
constexpr UINT CP_UTF8 = 65001;

constexpr DWORD MB_ERR_INVALID_CHARS = 0x00000008;
constexpr DWORD WC_ERR_INVALID_CHARS = 0x00000080;

UINT GetACP();
UINT GetOEMCP();

// A count of -1 converts up to and including the terminating NUL. A size of
// 0 asks for the size needed. On failure (0) nothing is written.
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR text, int count, LPSTR buffer, int size, LPCSTR defaultChar,
                        LPBOOL usedDefaultChar);
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int count, LPWSTR buffer, int size);
