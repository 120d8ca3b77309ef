#pragma once
// The view's two tables for naming a call: call number to kernel address
// (the driver's service table), kernel address to function name (the
// kernel's symbols). Filled once by LoadServiceNames, read-only afterwards.
#include <map>
#include <unordered_map>

#include "platform/afx/afx.h"

using ServiceAddressTable = std::map<WORD, DWORD>;
using FunctionNameTable = std::unordered_map<DWORD, CString>;
