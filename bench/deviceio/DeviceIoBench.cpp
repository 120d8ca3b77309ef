// deviceio_bench: median ns of one IOCTL_ZAVEX_READ_EVENTS of an empty
// batch. The daemon is the real sim driver, started by the service manager
// in a temporary runtime directory.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "driver/ZavexIoctl.h"
#include "platform/advapi32/services.h"
#include "platform/iomgr/iomgr.h"
#include "zavexsys/core/EventQueue.h"
#include "zavexsys/core/ZavexDevice.h"
#include "zavexsys/sim/SimEngine.h"

namespace {

// Share mode 0 asks for exclusive use, so each benchmark must close its handle before the next
// open.
HANDLE OpenZavex(const char* path)
{
    return CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Times one read request per iteration; opening the device and allocating the batch buffer stay
// outside the measured loop.
void ReadEmptyBatches(benchmark::State& state, const char* path)
{
    HANDLE device = OpenZavex(path);
    if (device == INVALID_HANDLE_VALUE) {
        state.SkipWithError("the device does not open");
        return;
    }
    std::vector<BYTE> batch(ZAVEX_EVENT_BATCH_SIZE);
    DWORD bytes = 0;
    for (auto _ : state) {
        DeviceIoControl(device, IOCTL_ZAVEX_READ_EVENTS, nullptr, 0, batch.data(), ZAVEX_EVENT_BATCH_SIZE, &bytes,
                        nullptr);
        benchmark::DoNotOptimize(bytes);
    }
    // An empty batch reports 2 bytes. The test follows the loop to keep it out of the timing, and
    // so sees only the last read's count.
    if (bytes != 2)
        state.SkipWithError("the batch was not empty");
    CloseHandle(device);
}

void BM_ReadEmptyBatch_SimDaemon(benchmark::State& state) { ReadEmptyBatches(state, R"(\\.\ZAVEX)"); }
BENCHMARK(BM_ReadEmptyBatch_SimDaemon)->Repetitions(9)->ReportAggregatesOnly(true);

// The same request to a device object in this process; comparing it with the daemon's figure shows
// what reaching another process costs.
void BM_ReadEmptyBatch_InProcess(benchmark::State& state) { ReadEmptyBatches(state, R"(\\.\ZAVEXLOCAL)"); }
BENCHMARK(BM_ReadEmptyBatch_InProcess)->Repetitions(9)->ReportAggregatesOnly(true);

// Keeps the sim driver installed and running for the object's lifetime.
struct SimService {
    SimService()
    {
        manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
        service =
            CreateServiceA(manager, "ZAVEX", "ZAVEX", SERVICE_ALL_ACCESS, SERVICE_KERNEL_DRIVER, SERVICE_DEMAND_START,
                           SERVICE_ERROR_NORMAL, ZAVEX_SIM_DRIVER, nullptr, nullptr, nullptr, nullptr, nullptr);
        // A failed start is only printed: the in-process benchmark can still run, and the daemon
        // one skips itself if its device does not open.
        if (!service || !StartServiceA(service, 0, nullptr))
            std::fprintf(stderr, "cannot start the sim driver: error %u\n", GetLastError());
    }
    ~SimService()
    {
        // Stop comes before delete so that the daemon has been asked to end before its entry is
        // removed.
        SERVICE_STATUS status{};
        ControlService(service, SERVICE_CONTROL_STOP, &status);
        DeleteService(service);
        CloseServiceHandle(service);
        CloseServiceHandle(manager);
    }
    SC_HANDLE manager = nullptr;
    SC_HANDLE service = nullptr;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // mkdtemp replaces the XXXXXX in place, which is why the path is held in a writable string.
    std::string runtime = (std::filesystem::temp_directory_path() / "zavex-bench-XXXXXX").string();
    if (!::mkdtemp(runtime.data()))
        return 1;
    ::setenv("ZAVEX_RUNTIME_DIR", runtime.c_str(), 1);
    {
        // Built after the runtime directory is set, and destroyed at the end of this block, before
        // that directory is removed.
        SimService daemon;
        zavexsys::EventQueue queue;
        zavexsys::sim::SimEngine engine;
        // The device is built on engine and queue, so both are declared first and outlive it.
        auto local = std::make_shared<zavexsys::ZavexDevice>(engine, queue);
        zx::iomgr::RegisterInProcessDevice("ZAVEXLOCAL", local);
        benchmark::RunSpecifiedBenchmarks();
        // Withdrawn while engine and queue still exist, so the name cannot lead to a device whose
        // parts are gone.
        zx::iomgr::UnregisterInProcessDevice("ZAVEXLOCAL");
    }
    // Taking an error code keeps a failed clean-up from throwing; the results are already
    // reported.
    std::error_code ignored;
    std::filesystem::remove_all(runtime, ignored);
    benchmark::Shutdown();
    return 0;
}
