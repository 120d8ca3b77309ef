// One fill of the process filter's list (a Refresh: empty, list, open and
// read every process, insert, sort), over 1024 processes made of byte
// buffers and over this machine's processes, on the headless display.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "process/CProcessFilterDlg.h"
#include "tests/process_dialog/FakeProcessSystem.h"

namespace {

const bool kHeadless = [] {
    ::setenv("ZAVEX_DISPLAY", "headless", 1);
    return true;
}();

// Runs the benchmark's loop inside the open dialog, then closes it.
class CRefreshingDlg : public CProcessFilterDlg {
public:
    CRefreshingDlg(benchmark::State& state) : m_state(state) {}
    CRefreshingDlg(benchmark::State& state, FakeProcessSystem& system)
        : CProcessFilterDlg(nullptr, system, system), m_state(state)
    {
    }
    BOOL OnInitDialog() override
    {
        CProcessFilterDlg::OnInitDialog();
        for (auto _ : m_state)
            OnRefresh();
        m_state.counters["rows"] = m_processList.GetItemCount();
        EndDialog(IDOK);
        return TRUE;
    }

private:
    benchmark::State& m_state;
};

void BM_RefreshFakeProcesses(benchmark::State& state)
{
    FakeProcessSystem system;
    for (DWORD id = 1024 + 100; id > 100; --id) // the system's order is the reverse of the rows'
        system.AddProcess(id, u"process-" + std::u16string(1, static_cast<char16_t>(u'a' + id % 26)));
    CRefreshingDlg dialog(state, system);
    dialog.DoModal();
}
BENCHMARK(BM_RefreshFakeProcesses)->Unit(benchmark::kMillisecond);

void BM_RefreshThisMachine(benchmark::State& state)
{
    CRefreshingDlg dialog(state);
    dialog.DoModal();
}
BENCHMARK(BM_RefreshThisMachine)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
