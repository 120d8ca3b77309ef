// Cost of the row-drawing decisions alone, on a fake list and a surface that
// only counts: what DrawItem adds to each visible row of a repaint.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "FakeList.h"
#include "listctrl/RowPainter.h"

namespace {

// Stands in for a real drawing surface: a character is always 8 wide, and drawing only adds to a
// counter, so the time measured is that of the decisions and not of pixels.
class CountingCanvas final : public RowCanvas {
public:
    int Extent(LPCSTR, int count) const override { return 8 * count; }
    COLORREF SetTextColour(COLORREF colour) override { return colour; }
    COLORREF SetBackColour(COLORREF colour) override { return colour; }
    void FillSolid(const RECT&, COLORREF) override { ++operations; }
    // Reads the first character, so the text handed over must be a valid string and its content
    // feeds the counter.
    void DrawText(LPCSTR text, const RECT&, UINT) override { operations += text[0]; }
    void DrawFocusRect(const RECT&) override { ++operations; }
    void DrawStateImage(int, int, int) override { ++operations; }
    void DrawSmallImage(int, int, int, COLORREF, COLORREF, UINT) override { ++operations; }
    long operations = 0;
};

FakeList TraceRows()
{
    FakeList list;
    list.columns = {{0, 50}, {0, 100}, {0, 50}, {0, 70}, {0, 200}, {0, 100}};
    // The 64 rows must match the modulus in BM_PaintTraceRow. Odd rows hold a name 160 wide, which
    // fits the 200 column; even rows hold one 376 wide, which does not. Row 5 alone has a nonzero
    // state.
    for (int i = 0; i < 64; ++i)
        list.rows.push_back(
            {{std::to_string(i), "systemd-journald", "1234", "232",
              i % 2 ? "__x64_sys_epoll_wait" : "__x64_sys_a_function_name_too_long_for_its_cell", "12:30:45'123"},
             0,
             i == 5 ? 0x0003u : 0u});
    return list;
}

void BM_PaintTraceRow(benchmark::State& state)
{
    FakeList list = TraceRows();
    CountingCanvas canvas;
    static std::array<char, kItemTextSize> itemText;
    static std::array<char, kShortTextSize> shortText;
    RowPaintSettings settings;
    settings.listHasFocus = true;
    settings.style = 0x0409;
    settings.cxClient = 800;
    int row = 0;
    for (auto _ : state) {
        PaintFullRow(row, list.GetRowRect(row, LVIR_BOUNDS), settings, list, canvas, {itemText, shortText});
        // Wraps from 63 to 0, so the row index stays inside the list however many iterations run.
        row = (row + 1) % 64;
    }
    // Using the counter keeps the compiler from dropping the drawing calls that feed it.
    benchmark::DoNotOptimize(canvas.operations);
    // One iteration paints one row, so the reported items per second are rows per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PaintTraceRow);

void BM_FitLongTextToWidth(benchmark::State& state)
{
    CountingCanvas measurer;
    std::array<char, kShortTextSize> shortText{};
    const std::string text(static_cast<std::size_t>(state.range(0)), 'x');
    for (auto _ : state)
        benchmark::DoNotOptimize(FitTextToExtent(text.c_str(), 200, 12, measurer, shortText));
}
// At 8 per character these texts measure 320 and 2072, both beyond the 200 passed in.
BENCHMARK(BM_FitLongTextToWidth)->Arg(40)->Arg(259);

} // namespace

BENCHMARK_MAIN();
