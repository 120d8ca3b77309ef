#include "trace/LoadServiceNames.h"

#include <memory>
#include <vector>

#include "driver/DriverBuffers.h"
#include "driver/ZavexIoctl.h"
#include "platform/afx/afx.h"
#include "platform/imagehlp/extensions.h"
#include "platform/imagehlp/imagehlp.h"
#include "trace/CDeviceHandleOwner.h"
#include "platform/windows.h"

namespace {

constexpr DWORD kSymbolBlockSize = 1024;
constexpr DWORD kSymbolNameRoom = 1000;
// An address is named by the symbol it lies at most this far after.
constexpr DWORD kMatchTolerance = 16;

constexpr LPCSTR kKernelImageName = "\\ntoskrnl.exe";
constexpr LPCSTR kNoDebugInformationWarning =
    "Warning: cannot find debug information file for ntoskrnl.exe (ntoskrnl.dbg), generating function "
    "symbols from export table. Some function names may lose.";

// Step 1 and 2: the driver's table into serviceAddresses. The reply is
// zeroed first: a driver that writes less than it counts gives address 0
// (no function), not stale memory.
bool ReadServiceTable(ServiceAddressTable& serviceAddresses)
{
    std::vector<BYTE> reply(ZAVEX_SERVICE_TABLE_REPLY_SIZE);
    DWORD returned = 0;
    if (!DeviceIoControl(GetAppDeviceHandle(), IOCTL_ZAVEX_GET_SERVICE_TABLE, nullptr, 0, reply.data(),
                         ZAVEX_SERVICE_TABLE_REPLY_SIZE, &returned, nullptr))
        return false;
    const std::vector<DWORD> addresses = DecodeServiceTableReply(reply);
    for (std::size_t callNumber = 0; callNumber < addresses.size(); ++callNumber)
        serviceAddresses[static_cast<WORD>(callNumber)] = addresses[callNumber];
    return true;
}

bool KernelImagePath(CString& path)
{
    char systemDirectory[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryA(systemDirectory, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return false;
    path = CString(systemDirectory) + kKernelImageName;
    return true;
}

// A broken symbol file fails the load rather than let the kernel's own list
// stand in; without a word every Function cell would just stay empty.
void WarnOfSkippedSymbolFile(const zx::imagehlp::SkippedSymbolFile& skipped)
{
    const CString text = CString("Warning: the symbol file ") + skipped.path.c_str() +
                         " was skipped: " + skipped.reason.c_str() + ". Functions stay unnamed.";
    AfxMessageBox(text, MB_OK);
}

bool OnlyExportsOrNothing(SYM_TYPE kind) { return kind == SymNone || kind == SymExport; }

void NameServices(const ServiceAddressTable& serviceAddresses, PIMAGEHLP_SYMBOL symbol,
                  FunctionNameTable& functionNames)
{
    const HANDLE process = GetCurrentProcess();
    const char* name = reinterpret_cast<const char*>(symbol) + offsetof(IMAGEHLP_SYMBOL, Name);
    for (const auto& [callNumber, address] : serviceAddresses) {
        DWORD displacement = 0;
        if (SymGetSymFromAddr(process, address, &displacement, symbol) && displacement <= kMatchTolerance)
            functionNames[address] = name;
    }
}

} // namespace

int LoadServiceNames(ServiceAddressTable& serviceAddresses, FunctionNameTable& functionNames)
{
    if (!ReadServiceTable(serviceAddresses))
        return -1;

    CString imagePath;
    const bool havePath = KernelImagePath(imagePath);
    functionNames.clear();
    if (!havePath)
        return -1;

    // One block for every lookup; the name has the room beyond the fixed part.
    auto symbolBlock = std::make_unique<BYTE[]>(kSymbolBlockSize);
    auto* symbol = reinterpret_cast<PIMAGEHLP_SYMBOL>(symbolBlock.get());
    symbol->SizeOfStruct = sizeof(IMAGEHLP_SYMBOL);
    symbol->MaxNameLength = kSymbolNameRoom;
    static_assert(sizeof(IMAGEHLP_SYMBOL) + kSymbolNameRoom == kSymbolBlockSize);
    // Zeroed: when the query fails the kind reads as SymNone and the user is
    // warned, since nothing says the names are good.
    IMAGEHLP_MODULE module{};
    module.SizeOfStruct = sizeof(IMAGEHLP_MODULE);

    const HANDLE process = GetCurrentProcess();
    if (!SymInitialize(process, nullptr, FALSE))
        return -1;
    const DWORD base = SymLoadModule(process, nullptr, imagePath, nullptr, 0, 0);
    if (base == 0) {
        const auto skipped = zx::imagehlp::LastSkippedSymbolFile(process);
        SymCleanup(process);
        if (skipped)
            WarnOfSkippedSymbolFile(*skipped);
        return -1;
    }
    SymGetModuleInfo(process, base, &module);
    if (OnlyExportsOrNothing(module.SymType))
        AfxMessageBox(kNoDebugInformationWarning, MB_OK);

    NameServices(serviceAddresses, symbol, functionNames);

    symbolBlock.reset();
    SymUnloadModule(process, base);
    SymCleanup(process);
    return 0;
}
