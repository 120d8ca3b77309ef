#pragma once
// The symbol engine: modules loaded for a process, and the nearest symbol at
// or below an address. Loading the kernel image (ntoskrnl.exe in the system
// directory) gives the running kernel's symbols; a symbol file on the search
// path stands in for any image (see docs/symbols.md). Addresses are the low
// 32 bits of the real ones.
#include <cstddef>

#include "platform/kernel32/WinTypes.h"

using PCSTR = const char*;
using PSTR = char*;

enum SYM_TYPE : DWORD {
    SymNone = 0,
    SymCoff = 1,
    SymCv = 2,
    SymPdb = 3,
    SymExport = 4,
    SymDeferred = 5,
    SymSym = 6,
};

// The record a lookup fills. Callers allocate it with room for the name
// beyond the fixed part and say how much in MaxNameLength (characters, the
// terminator not counted).
struct IMAGEHLP_SYMBOL {
    DWORD SizeOfStruct;
    DWORD Address;
    DWORD Size;
    DWORD Flags;
    DWORD MaxNameLength;
    CHAR Name[1];
};
using PIMAGEHLP_SYMBOL = IMAGEHLP_SYMBOL*;

struct IMAGEHLP_MODULE {
    DWORD SizeOfStruct;
    DWORD BaseOfImage;
    DWORD ImageSize;
    DWORD TimeDateStamp;
    DWORD CheckSum;
    DWORD NumSyms;
    SYM_TYPE SymType;
    CHAR ModuleName[32];
    CHAR ImageName[256];
    CHAR LoadedImageName[256];
};
using PIMAGEHLP_MODULE = IMAGEHLP_MODULE*;

// The layouts of the 32-bit platform, which callers size their blocks by.
static_assert(sizeof(IMAGEHLP_SYMBOL) == 24);
static_assert(offsetof(IMAGEHLP_SYMBOL, MaxNameLength) == 16);
static_assert(offsetof(IMAGEHLP_SYMBOL, Name) == 20);
static_assert(sizeof(IMAGEHLP_MODULE) == 572);
static_assert(offsetof(IMAGEHLP_MODULE, SymType) == 24);

// userSearchPath: directories separated by ';', searched before the default
// places; null for the defaults only. invadeProcess (loading every module of
// the process) is not supported.
BOOL SymInitialize(HANDLE process, PCSTR userSearchPath, BOOL invadeProcess);
BOOL SymCleanup(HANDLE process);

// Returns the module's base, or 0 with the last error set. baseOfDll 0 keeps
// the base the symbols record; the file handle and size are not used. A
// symbol file that is found but can't be used fails the load; which file and
// why is kept for LastSkippedSymbolFile (extensions.h).
DWORD SymLoadModule(HANDLE process, HANDLE file, PCSTR imageName, PCSTR moduleName, DWORD baseOfDll, DWORD sizeOfDll);
BOOL SymUnloadModule(HANDLE process, DWORD baseOfDll);
BOOL SymGetModuleInfo(HANDLE process, DWORD address, PIMAGEHLP_MODULE moduleInfo);

// The nearest symbol at or below address; displacement (may be null) gets
// the distance from the symbol's start. ERROR_INVALID_ADDRESS when no loaded
// symbol lies at or below the address.
BOOL SymGetSymFromAddr(HANDLE process, DWORD address, PDWORD displacement, PIMAGEHLP_SYMBOL symbol);
