#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/imagehlp/RunningKernelSymbols.h"
#include "platform/imagehlp/SymbolFile.h"
#include "platform/imagehlp/WholeFile.h"
#include "platform/imagehlp/SymbolSearch.h"
#include "platform/imagehlp/extensions.h"
#include "platform/imagehlp/imagehlp.h"
#include "platform/kernel32/ErrorTexts.h"
#include "platform/kernel32/Errno.h"
#include "platform/kernel32/FileTrust.h"
#include "platform/kernel32/kernel32.h"

namespace {

using namespace zx::imagehlp;

// When the symbols record no address (none were found), the module sits
// where an x86-64 kernel's text starts without address randomisation.
constexpr DWORD kDefaultKernelBase = 0x81000000;

struct Module {
    DWORD base = 0;
    SYM_TYPE kind = SymNone;
    std::string moduleName;
    std::string imageName;
    std::string loadedImageName;
    SymbolTable table;
};

struct Session {
    std::string userSearchPath;
    std::vector<Module> modules;
    std::optional<SkippedSymbolFile> lastSkipped;
};

// The engine serves one thread at a time; the lock keeps a stray second
// caller from corrupting it.
std::mutex g_mutex;
std::map<HANDLE, Session> g_sessions;

Session* FindSession(HANDLE process)
{
    auto found = g_sessions.find(process);
    return found == g_sessions.end() ? nullptr : &found->second;
}

// The loaded module holding an address: the one with the highest base at
// or below it.
const Module* ModuleAt(const Session& session, DWORD address)
{
    const Module* best = nullptr;
    for (const auto& module : session.modules)
        if (module.base <= address && (best == nullptr || module.base > best->base))
            best = &module;
    return best;
}

void CopyCut(std::string_view text, char* out, std::size_t room)
{
    const auto length = std::min(text.size(), room - 1);
    std::memcpy(out, text.data(), length);
    out[length] = '\0';
}

std::string SystemDirectory()
{
    char buffer[MAX_PATH];
    const UINT length = GetSystemDirectoryA(buffer, sizeof buffer);
    return length == 0 || length >= sizeof buffer ? std::string() : std::string(buffer, length);
}

std::string EnvironmentSearchPath()
{
    const char* value = std::getenv(kSymbolPathVariable);
    return value ? value : "";
}

// Root takes the names of the kernel's functions only from a file that no
// other user could have written; anyone else reads what they may read.
DWORD ReadSymbolText(const std::string& path, std::string& text)
{
    if (::geteuid() != 0)
        return ReadWholeFile(path.c_str(), text);
    zx::kernel32::UniqueFd fd;
    if (const DWORD error = zx::kernel32::OpenTrustedFile(path, O_RDONLY, fd))
        return error;
    return ReadAll(fd.get(), text);
}

struct Found {
    DWORD error = ERROR_SUCCESS;
    std::string path;
    LoadedSymbols symbols;
    std::string problem; // why a file found could not be used
};

// The system's text as a clause of the warning, which ends the sentence.
std::string ErrorTextOf(DWORD code)
{
    std::string text(zx::kernel32::ErrorText(code));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == '.'))
        text.pop_back();
    return text;
}

// The first candidate that exists decides: a file found but unreadable or
// malformed fails the load rather than letting a later source stand in.
Found LoadSymbolFile(const std::string& path, std::string_view baseName)
{
    std::string text;
    if (const DWORD error = ReadSymbolText(path, text); error != ERROR_SUCCESS)
        return {error, path, {}, ErrorTextOf(error)};
    std::string problem;
    auto symbols = ReadSymbolFile(text, &problem);
    if (!symbols)
        return {ERROR_BAD_FORMAT, path, {}, problem};
    if (!SameImageName(symbols->moduleName, baseName))
        return {ERROR_BAD_FORMAT, path, {}, "it describes " + symbols->moduleName + ", not " + std::string(baseName)};
    return {ERROR_SUCCESS, path, std::move(*symbols), {}};
}

Found FindSymbols(const ImagePath& image, const Session& session)
{
    for (const auto& candidate :
         SymbolFileCandidates(image.baseName, session.userSearchPath, EnvironmentSearchPath())) {
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error))
            return LoadSymbolFile(candidate, image.baseName);
    }
    if (!IsRunningKernelImage(image, SystemDirectory()))
        return {ERROR_FILE_NOT_FOUND, {}, {}, {}};
    // The running kernel always exists; when its list can't be read it is
    // a module without symbols, not a missing one.
    Found found{ERROR_SUCCESS, kRunningKernelSymbols, {}, {}};
    if (auto symbols = TakeRunningKernelSymbols())
        found.symbols = std::move(*symbols);
    return found;
}

} // namespace

BOOL SymInitialize(HANDLE process, PCSTR userSearchPath, BOOL invadeProcess)
{
    if (invadeProcess)
        return zx::kernel32::Fail(ERROR_NOT_SUPPORTED);
    std::lock_guard lock(g_mutex);
    if (FindSession(process))
        return zx::kernel32::Fail(ERROR_INVALID_PARAMETER);
    g_sessions[process].userSearchPath = userSearchPath ? userSearchPath : "";
    return TRUE;
}

BOOL SymCleanup(HANDLE process)
{
    std::lock_guard lock(g_mutex);
    if (g_sessions.erase(process) == 0)
        return zx::kernel32::Fail(ERROR_INVALID_HANDLE);
    return TRUE;
}

// A file that can't be used would otherwise leave every function unnamed
// without a word: the failed load keeps which file it was and why, for the
// caller to tell.
DWORD SymLoadModule(HANDLE process, HANDLE, PCSTR imageName, PCSTR moduleName, DWORD baseOfDll, DWORD)
{
    std::lock_guard lock(g_mutex);
    Session* session = FindSession(process);
    if (session == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    session->lastSkipped.reset();
    const ImagePath image = imageName ? SplitImagePath(imageName) : ImagePath{};
    if (image.baseName.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    Found found = FindSymbols(image, *session);
    if (found.error != ERROR_SUCCESS) {
        if (!found.problem.empty())
            session->lastSkipped = SkippedSymbolFile{found.path, found.problem};
        SetLastError(found.error);
        return 0;
    }

    Module module;
    module.kind = found.symbols.kind;
    module.table = std::move(found.symbols.table);
    module.base = baseOfDll != 0 ? baseOfDll : module.table.empty() ? kDefaultKernelBase : module.table.recordedBase();
    if (std::any_of(session->modules.begin(), session->modules.end(),
                    [&](const Module& loaded) { return loaded.base == module.base; })) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return 0;
    }
    module.moduleName = moduleName ? moduleName : ModuleNameOf(image.baseName);
    module.imageName = imageName;
    module.loadedImageName = std::move(found.path);
    session->modules.push_back(std::move(module));
    return session->modules.back().base;
}

BOOL SymUnloadModule(HANDLE process, DWORD baseOfDll)
{
    std::lock_guard lock(g_mutex);
    Session* session = FindSession(process);
    if (session == nullptr)
        return zx::kernel32::Fail(ERROR_INVALID_HANDLE);
    auto& modules = session->modules;
    auto found =
        std::find_if(modules.begin(), modules.end(), [&](const Module& module) { return module.base == baseOfDll; });
    if (found == modules.end())
        return zx::kernel32::Fail(ERROR_NOT_FOUND);
    modules.erase(found);
    return TRUE;
}

namespace zx::imagehlp {

std::optional<SkippedSymbolFile> LastSkippedSymbolFile(HANDLE process)
{
    std::lock_guard lock(g_mutex);
    const Session* session = FindSession(process);
    return session ? session->lastSkipped : std::nullopt;
}

} // namespace zx::imagehlp

BOOL SymGetModuleInfo(HANDLE process, DWORD address, PIMAGEHLP_MODULE moduleInfo)
{
    if (moduleInfo == nullptr || moduleInfo->SizeOfStruct != sizeof(IMAGEHLP_MODULE))
        return zx::kernel32::Fail(ERROR_INVALID_PARAMETER);
    std::lock_guard lock(g_mutex);
    const Session* session = FindSession(process);
    if (session == nullptr)
        return zx::kernel32::Fail(ERROR_INVALID_HANDLE);
    const Module* module = ModuleAt(*session, address);
    if (module == nullptr)
        return zx::kernel32::Fail(ERROR_NOT_FOUND);
    // Sizes, time stamps and check sums are not known for these sources.
    *moduleInfo = IMAGEHLP_MODULE{};
    moduleInfo->SizeOfStruct = sizeof(IMAGEHLP_MODULE);
    moduleInfo->BaseOfImage = module->base;
    moduleInfo->NumSyms = static_cast<DWORD>(module->table.size());
    moduleInfo->SymType = module->kind;
    CopyCut(module->moduleName, moduleInfo->ModuleName, sizeof moduleInfo->ModuleName);
    CopyCut(module->imageName, moduleInfo->ImageName, sizeof moduleInfo->ImageName);
    CopyCut(module->loadedImageName, moduleInfo->LoadedImageName, sizeof moduleInfo->LoadedImageName);
    return TRUE;
}

BOOL SymGetSymFromAddr(HANDLE process, DWORD address, PDWORD displacement, PIMAGEHLP_SYMBOL symbol)
{
    if (symbol == nullptr || symbol->SizeOfStruct != sizeof(IMAGEHLP_SYMBOL))
        return zx::kernel32::Fail(ERROR_INVALID_PARAMETER);
    std::lock_guard lock(g_mutex);
    const Session* session = FindSession(process);
    if (session == nullptr)
        return zx::kernel32::Fail(ERROR_INVALID_HANDLE);
    const Module* module = ModuleAt(*session, address);
    const auto match = module ? module->table.findAtOrBelow(address - module->base) : std::nullopt;
    if (!match)
        return zx::kernel32::Fail(ERROR_INVALID_ADDRESS);

    symbol->Address = module->base + (match->address - module->table.recordedBase());
    symbol->Size = 0;
    symbol->Flags = 0;
    // The caller's block runs past the declared one-character Name; reach it
    // through the block's own bytes.
    char* name = reinterpret_cast<char*>(symbol) + offsetof(IMAGEHLP_SYMBOL, Name);
    CopyCut(match->name, name, std::size_t{symbol->MaxNameLength} + 1);
    if (displacement)
        *displacement = match->displacement;
    return TRUE;
}
