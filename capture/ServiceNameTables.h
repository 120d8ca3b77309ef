#pragma once
// The two tables for naming a call: call number to kernel address (the
// driver's service table), kernel address to function name (the kernel's
// symbols). Filled once by LoadServiceNames, read-only afterwards.
#include <map>
#include <string>
#include <unordered_map>

#include "platform/kernel32/WinTypes.h"

using ServiceAddressTable = std::map<WORD, DWORD>;
using FunctionNameTable = std::unordered_map<DWORD, std::string>;
