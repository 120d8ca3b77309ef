#include "capture/ProcessImages.h"

#include "process/ProcessEnum.h"

namespace {

constexpr DWORD kNameBufferSize = 260;
constexpr DWORD kMaxProcessIds = 65536;

} // namespace

std::optional<std::string> ReadImageName(DWORD processId)
{
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
    if (process == nullptr)
        return std::nullopt;
    std::optional<std::string> name;
    DWORD module = 0;
    DWORD bytesNeeded = 0;
    char text[kNameBufferSize] = {};
    if (ListProcessModules(process, &module, sizeof module, &bytesNeeded) && bytesNeeded >= sizeof module &&
        ReadModuleBaseNameA(process, module, text, kNameBufferSize - 1) != 0)
        name = text;
    CloseHandle(process);
    return name;
}

std::vector<ProcessImage> ListProcessImages()
{
    std::vector<DWORD> ids(kMaxProcessIds);
    DWORD bytesStored = 0;
    std::vector<ProcessImage> images;
    if (!ListProcessIds(ids.data(), static_cast<DWORD>(ids.size() * sizeof(DWORD)), &bytesStored))
        return images;
    for (DWORD i = 0; i < bytesStored / sizeof(DWORD); ++i)
        if (std::optional<std::string> name = ReadImageName(ids[i]))
            images.push_back({ids[i], std::move(*name)});
    return images;
}
