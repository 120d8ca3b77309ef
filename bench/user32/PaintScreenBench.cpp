// Painting a full terminal screen of list rows through a device context
// into the terminal's cell buffer: per row a highlight fill, colours, and
// six cell texts drawn as the full-row list draws them.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "platform/display/CellGrid.h"
#include "platform/gdi32/DeviceContext.h"

namespace {

// Draws a whole screen of list rows per iteration into one in-memory cell grid, at 80 by 24 and
// 200 by 50 cells. Cells are 8 by 16 pixels, so all drawing coordinates are cell counts scaled by
// those factors. Each iteration opens a device context, formats and paints every row, and releases
// the context, so text formatting and context setup are part of the measured time.
void BM_PaintFullScreenOfRows(benchmark::State& state)
{
    const int columns = static_cast<int>(state.range(0));
    const int rows = static_cast<int>(state.range(1));
    zx::display::CellGrid screen(columns, rows);
    // The trace's column widths in pixels.
    const int widths[] = {50, 100, 50, 70, 200, 100};
    char texts[6][32];
    for (auto _ : state) {
        HDC dc = zx::gdi32::CreateScreenDC(screen, POINT{0, 0}, {0, 0, columns * 8, rows * 16}, nullptr);
        for (int row = 0; row < rows; ++row) {
            std::snprintf(texts[0], sizeof texts[0], "%d", row);
            std::snprintf(texts[1], sizeof texts[1], "process-image-%d.exe", row % 7);
            std::snprintf(texts[2], sizeof texts[2], "%d", 4000 + row);
            std::snprintf(texts[3], sizeof texts[3], "%d", row % 300);
            std::snprintf(texts[4], sizeof texts[4], "__x64_sys_call_number_%d", row % 300);
            std::snprintf(texts[5], sizeof texts[5], "12:34:56.%3d", row % 1000);
            // Row 2 on an 80-column screen covers x 0 to 640 and y 32 to 48, exactly one line of
            // cells.
            RECT bar{0, row * 16, columns * 8, row * 16 + 16};
            // Every ninth row takes the highlight path with its extra focus rectangle: rows 0, 9
            // and 18 of 24.
            bool selected = row % 9 == 0;
            HBRUSH brush = CreateSolidBrush(GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
            FillRect(dc, &bar, brush);
            DeleteObject(brush);
            COLORREF oldText = SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
            COLORREF oldBack = SetBkColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
            int left = 0;
            for (int cell = 0; cell < 6; ++cell) {
                // Six pixels are kept free on either side, so the first two cells span 6 to 44 and
                // 56 to 144. DT_NOCLIP lets longer text run past its rectangle.
                RECT r{left + 6, bar.top, left + widths[cell] - 6, bar.bottom};
                DrawTextA(dc, texts[cell], -1, &r, DT_SINGLELINE | DT_VCENTER | DT_NOCLIP | DT_NOPREFIX);
                left += widths[cell];
            }
            if (selected)
                DrawFocusRect(dc, &bar);
            // The context serves all rows, so each row puts back the colours it found.
            SetTextColor(dc, oldText);
            SetBkColor(dc, oldBack);
        }
        zx::gdi32::ReleaseScreenDC(dc);
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_PaintFullScreenOfRows)->Args({80, 24})->Args({200, 50})->Unit(benchmark::kMicrosecond);

} // namespace
