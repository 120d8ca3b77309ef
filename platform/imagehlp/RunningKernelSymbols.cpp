#include "platform/imagehlp/RunningKernelSymbols.h"

#include <future>
#include <mutex>
#include <string>

#include "platform/imagehlp/SymbolSearch.h"
#include "platform/imagehlp/WholeFile.h"
#include "platform/imagehlp/extensions.h"
#include "platform/kernel32/WinError.h"

namespace zx::imagehlp {
namespace {

std::optional<LoadedSymbols> ReadRunningKernelSymbols()
{
    std::string text;
    if (ReadWholeFile(kRunningKernelSymbols, text) != ERROR_SUCCESS)
        return std::nullopt;
    return ReadKallsyms(text);
}

std::mutex g_prefetchMutex;
std::future<std::optional<LoadedSymbols>> g_prefetch; // valid from a prefetch to the load it serves

} // namespace

void PrefetchKernelSymbols()
{
    std::lock_guard lock(g_prefetchMutex);
    if (!g_prefetch.valid())
        g_prefetch = std::async(std::launch::async, ReadRunningKernelSymbols);
}

std::optional<LoadedSymbols> TakeRunningKernelSymbols()
{
    std::future<std::optional<LoadedSymbols>> prefetched;
    {
        std::lock_guard lock(g_prefetchMutex);
        prefetched = std::move(g_prefetch);
    }
    return prefetched.valid() ? prefetched.get() : ReadRunningKernelSymbols();
}

} // namespace zx::imagehlp
