#pragma once
// Naming the driver's calls: the service table from the device, the
// function names from the kernel's symbols.
#include <functional>

#include "capture/ServiceNameTables.h"
#include "platform/imagehlp/imagehlp.h"
#include "platform/iomgr/iomgr.h"
#include "platform/kernel32/kernel32.h"

// Told, before the names are looked up, that a symbol file was skipped, or
// that only export names or none are available; the caller decides how the
// user hears of it.
using SymbolWarning = std::function<void(const char* text)>;

extern const char* const kNoDebugInformationWarning;

// Fills the service addresses from the driver's service table (entries of
// other call numbers stay) and replaces the function names with those the
// kernel's symbols give. 0 when both were filled, -1 when the driver's table
// or the kernel's symbols could not be had; a failed driver request changes
// neither table.
int LoadServiceNames(HANDLE device, ServiceAddressTable& serviceAddresses, FunctionNameTable& functionNames,
                     const SymbolWarning& warn);
