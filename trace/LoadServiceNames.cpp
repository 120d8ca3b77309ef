#include "trace/LoadServiceNames.h"

#include "capture/ServiceNames.h"
#include "platform/afx/afx.h"
#include "trace/CDeviceHandleOwner.h"

int LoadServiceNames(ServiceAddressTable& serviceAddresses, FunctionNameTable& functionNames)
{
    return LoadServiceNames(GetAppDeviceHandle(), serviceAddresses, functionNames,
                            [](const char* text) { AfxMessageBox(text, MB_OK); });
}
