#pragma once
#include "trace/ServiceNameTables.h"

// Fills the service addresses from the driver's service table (entries of
// other call numbers stay) and replaces the function names with those the
// kernel's symbols give. 0 when both were filled, -1 when the driver's table
// or the kernel's symbols could not be had; a failed driver request changes
// neither table. Warns once when only export names or none are available,
// and names the symbol file the engine found but could not use.
int LoadServiceNames(ServiceAddressTable& serviceAddresses, FunctionNameTable& functionNames);
