// What naming the kernel's services costs at start-up: loading the running
// kernel's symbols, and one lookup per service-table entry.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/imagehlp/imagehlp.h"
#include "platform/kernel32/kernel32.h"

namespace {

// Times the symbol engine from both ends: one benchmark initialises it, loads the kernel image and
// cleans up in each iteration, while another loads once before timing and then looks up addresses
// gathered from /proc/kallsyms. A third only reads that text in large chunks, as a figure to
// compare loading with. Both users of the engine end with SymCleanup, so the next one starts
// without their module.
std::string KernelImagePath()
{
    char directory[MAX_PATH];
    GetSystemDirectoryA(directory, MAX_PATH);
    return std::string(directory) + "\\ntoskrnl.exe";
}

// Addresses of the kernel's system call entries, as a service table gives them.
std::vector<DWORD> SystemCallEntries()
{
    std::ifstream in("/proc/kallsyms");
    std::vector<DWORD> addresses;
    unsigned long long address;
    std::string type, name;
    // A failed parse or the end of the file ends the loop, and an unopened file gives an empty
    // list. Kept addresses lose their upper half to fit a DWORD: ffffffff81001230 becomes
    // 81001230.
    while (in >> std::hex >> address >> type >> name && addresses.size() < 511)
        if (name.rfind("__x64_sys_", 0) == 0)
            addresses.push_back(static_cast<DWORD>(address));
    return addresses;
}

void BM_LoadRunningKernel(benchmark::State& state)
{
    const std::string image = KernelImagePath();
    for (auto _ : state) {
        // Setup and cleanup belong inside the timed loop: without them later iterations would meet
        // an already loaded module.
        SymInitialize(GetCurrentProcess(), nullptr, FALSE);
        const DWORD base = SymLoadModule(GetCurrentProcess(), nullptr, image.c_str(), nullptr, 0, 0);
        benchmark::DoNotOptimize(base);
        SymCleanup(GetCurrentProcess());
    }
}
BENCHMARK(BM_LoadRunningKernel)->Unit(benchmark::kMillisecond);

void BM_ReadKallsymsOnly(benchmark::State& state)
{
    std::vector<char> buffer(1 << 20);
    for (auto _ : state) {
        std::ifstream in("/proc/kallsyms", std::ios::binary);
        std::size_t total = 0;
        // The last, shorter chunk makes read() fail, yet gcount() still reports its bytes; without
        // that second test they would be left out.
        while (in.read(buffer.data(), buffer.size()) || in.gcount() > 0)
            total += static_cast<std::size_t>(in.gcount());
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_ReadKallsymsOnly)->Unit(benchmark::kMillisecond);

void BM_LookUpServiceTable(benchmark::State& state)
{
    const auto addresses = SystemCallEntries();
    SymInitialize(GetCurrentProcess(), nullptr, FALSE);
    SymLoadModule(GetCurrentProcess(), nullptr, KernelImagePath().c_str(), nullptr, 0, 0);
    std::vector<char> block(1024);
    auto* symbol = reinterpret_cast<PIMAGEHLP_SYMBOL>(block.data());
    symbol->SizeOfStruct = sizeof(IMAGEHLP_SYMBOL);
    // The name is written behind the structure's fixed fields, so this limit must stay below the
    // block's 1024 bytes by at least their size.
    symbol->MaxNameLength = 1000;
    for (auto _ : state) {
        for (const DWORD address : addresses) {
            DWORD displacement = 0;
            benchmark::DoNotOptimize(SymGetSymFromAddr(GetCurrentProcess(), address, &displacement, symbol));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(addresses.size()));
    SymCleanup(GetCurrentProcess());
}
BENCHMARK(BM_LookUpServiceTable)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
