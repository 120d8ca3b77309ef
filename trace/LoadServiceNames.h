#pragma once
#include "capture/ServiceNameTables.h"

// The view's tables from the application's device; the user is warned in a
// box when only export names or none are available.
int LoadServiceNames(ServiceAddressTable& serviceAddresses, FunctionNameTable& functionNames);
