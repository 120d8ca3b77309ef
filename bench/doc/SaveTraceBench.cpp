// Saving a trace of 1,000,000 six-cell rows through the document (the list
// asked per row and per cell, as the document does), against writing the
// same bytes with one fwrite per line, and against one write of them all.
// ZAVEX_BENCH_ROWS sets another row count (a smaller one for a run under
// callgrind).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "doc/CZavexGuiDoc.h"
#include "res/resource.h"

namespace {

// Reads ZAVEX_BENCH_ROWS once, on the first call, and keeps the result for the whole run. Unset,
// zero, negative or non-numeric text gives 1,000,000, since atoi yields 0 for text that doesn't
// start with a number.
int RowCount()
{
    static const int rows = [] {
        const char* given = std::getenv("ZAVEX_BENCH_ROWS");
        const int n = given ? std::atoi(given) : 0;
        return n > 0 ? n : 1'000'000;
    }();
    return rows;
}

class CBenchListView : public CListView {
    DECLARE_DYNCREATE(CBenchListView)
};
// The document template creates its view from a runtime class, so this type needs dynamic
// creation.
IMPLEMENT_DYNCREATE(CBenchListView, CListView)

CWinApp theApp;

// Cells depend on the row number alone, so runs are repeatable. Row 3,661,005 gives process 4005,
// call number 105, an empty function name (a multiple of 5) and the time "11:1.1'  5": one hour
// past 10, minute 1, second 1, milliseconds padded with spaces to three places.
std::vector<std::string> RowCells(int row)
{
    char time[32];
    std::snprintf(time, sizeof time, "%d:%d.%d'%3d", 10 + row / 3'600'000, row / 60'000 % 60, row / 1000 % 60,
                  row % 1000);
    return {std::to_string(row),
            "zavex-workload",
            std::to_string(4000 + row % 7),
            std::to_string(row % 300),
            row % 5 == 0 ? "" : "__x64_sys_getpid",
            time};
}

// The text expected in the saved file for one row. An empty cell adds neither text nor tab, and
// the last cell keeps its tab before the line end, so row 0 has five tabs, not six.
std::string LineOf(const std::vector<std::string>& cells)
{
    std::string line;
    for (const std::string& cell : cells)
        if (!cell.empty())
            line += cell + "\t";
    return line + "\r\n";
}

struct Trace {
    CDocument* doc = nullptr;
    std::vector<std::string> lines;
    long long bytes = 0;
};

// Built on the first call and then shared by the benchmarks and their repetitions; each asks for
// it before its timed loop, so filling the list isn't measured.
Trace& TheTrace()
{
    static Trace trace = [] {
        ::setenv("ZAVEX_DISPLAY", "headless", 1);
        auto* docTemplate = new CSingleDocTemplate(IDR_MAIN, RUNTIME_CLASS(CZavexGuiDoc), RUNTIME_CLASS(CFrameWnd),
                                                   RUNTIME_CLASS(CBenchListView));
        AfxGetApp()->AddDocTemplate(docTemplate);
        Trace t;
        // Must precede the lines below, which reach the list through the main window's active
        // view.
        t.doc = AfxGetApp()->OpenDocumentFile(nullptr);
        auto* frame = static_cast<CFrameWnd*>(AfxGetApp()->m_pMainWnd);
        CListCtrl& list = static_cast<CListView*>(frame->GetActiveView())->GetListCtrl();
        const char* titles[] = {"#", "Image Name", "PID", "Call number", "Function", "Time"};
        for (int c = 0; c < 6; ++c)
            list.InsertColumn(c, titles[c], LVCFMT_LEFT, 60, c);
        const int rows = RowCount();
        t.lines.reserve(static_cast<std::size_t>(rows));
        for (int row = 0; row < rows; ++row) {
            // One set of cells fills both the list and the expected line, so the two can't drift
            // apart.
            const auto cells = RowCells(row);
            list.InsertItem(row, cells[0].c_str());
            for (int c = 1; c < 6; ++c)
                list.SetItemText(row, c, cells[c].c_str());
            t.lines.push_back(LineOf(cells));
            // Tabs and line ends count too: row 0 adds 37 bytes.
            t.bytes += static_cast<long long>(t.lines.back().size());
        }
        return t;
    }();
    return trace;
}

// mkstemp creates the file as well as naming it. Only the name is kept, so the caller reopens the
// file by path and removes it when done.
std::string TempPath()
{
    char pattern[] = "/tmp/zx-savebench-XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd >= 0)
        close(fd);
    return pattern;
}

// Whether the file holds exactly the trace's lines.
bool HoldsTheLines(const std::string& path, const Trace& trace)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    std::string line;
    bool same = true;
    for (const std::string& expected : trace.lines) {
        line.resize(expected.size());
        // A short read means the file ends too early, which counts as a difference just as changed
        // bytes do.
        if (std::fread(line.data(), 1, line.size(), file) != line.size() || line != expected) {
            same = false;
            break;
        }
    }
    // Catches extra bytes after the last expected line.
    same = same && std::fgetc(file) == EOF;
    std::fclose(file);
    return same;
}

void BM_SaveThroughDocument(benchmark::State& state)
{
    Trace& trace = TheTrace();
    const std::string path = TempPath();
    for (auto _ : state) {
        if (!trace.doc->OnSaveDocument(path.c_str()))
            state.SkipWithError("the save failed");
    }
    // Checked after the loop, so reading the file back stays out of the timing.
    if (!HoldsTheLines(path, trace))
        state.SkipWithError("the saved file differs from the trace's lines");
    state.SetBytesProcessed(state.iterations() * trace.bytes);
    state.counters["rows/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * RowCount(), benchmark::Counter::kIsRate);
    std::remove(path.c_str());
}
// One save per repetition gives five separate samples, each with its own temporary file.
BENCHMARK(BM_SaveThroughDocument)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

void BM_FwritePerLine(benchmark::State& state)
{
    Trace& trace = TheTrace();
    const std::string path = TempPath();
    for (auto _ : state) {
        FILE* file = std::fopen(path.c_str(), "wb");
        for (const std::string& line : trace.lines)
            std::fwrite(line.data(), 1, line.size(), file);
        // Closing flushes what stdio still buffers, so it belongs in the timed part, and a late
        // write error shows up here.
        if (std::fclose(file) != 0)
            state.SkipWithError("the write failed");
    }
    state.SetBytesProcessed(state.iterations() * trace.bytes);
    state.counters["rows/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * RowCount(), benchmark::Counter::kIsRate);
    std::remove(path.c_str());
}
BENCHMARK(BM_FwritePerLine)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

// The floor under both: the whole text, ready in memory, in one write.
void BM_WriteReadyBuffer(benchmark::State& state)
{
    Trace& trace = TheTrace();
    // Joined before the timed loop, leaving only the open, write and close to be measured.
    std::string text;
    text.reserve(static_cast<std::size_t>(trace.bytes));
    for (const std::string& line : trace.lines)
        text += line;
    const std::string path = TempPath();
    for (auto _ : state) {
        FILE* file = std::fopen(path.c_str(), "wb");
        const std::size_t written = std::fwrite(text.data(), 1, text.size(), file);
        // fclose stands first so that the file is closed even after a short write.
        if (std::fclose(file) != 0 || written != text.size())
            state.SkipWithError("the write failed");
    }
    state.SetBytesProcessed(state.iterations() * trace.bytes);
    std::remove(path.c_str());
}
BENCHMARK(BM_WriteReadyBuffer)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

} // namespace

BENCHMARK_MAIN();
