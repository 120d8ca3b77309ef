/*
 * Implements RowSource without a window, working out each answer from the public vectors and flags
 * at the moment of the call. A test fills or changes these directly, and the next query sees the
 * new contents. Texts are copied into the caller's buffer, cut to fit and ended with a zero.
 */
#pragma once
// A list for row-drawing tests and benchmarks: it answers from plain rows
// and columns.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "listctrl/RowPainter.h"

struct FakeColumn {
    int format = 0;
    int width = 0;
};

struct FakeRow {
    std::vector<std::string> texts; // one per column, missing ones empty
    int image = 0;
    UINT state = 0;
};

// Rows are 16 pixels high from y 0; the state image (when there is a state
// list) and the small icon take 16 pixels each before the label.
class FakeList : public RowSource {
public:
    std::vector<FakeColumn> columns;
    std::vector<FakeRow> rows;
    bool stateImages = false;
    bool smallImages = false;

    bool GetRow(int row, std::span<char> text, int& image, UINT& state) override
    {
        // For a row out of range the text, image and state are left unwritten.
        if (row < 0 || row >= static_cast<int>(rows.size()))
            return false;
        const FakeRow& r = rows[static_cast<std::size_t>(row)];
        Copy(r.texts.empty() ? std::string() : r.texts[0], text);
        image = r.image;
        state = r.state;
        return true;
    }
    RECT GetRowRect(int row, int code) override
    {
        const LONG top = 16 * row;
        // Only the state image shifts the icon. The icon's own 16 pixels are kept even when
        // smallImages is false, so with state images the label starts at 32 and without them at
        // 16.
        const LONG iconLeft = stateImages ? 16 : 0;
        switch (code) {
        case LVIR_ICON:
            return {iconLeft, top, iconLeft + 16, top + 16};
        case LVIR_LABEL:
            // The right edge is the first column's width measured from x 0, not from the label's
            // left: a 50-pixel column without state images gives a label from 16 to 50.
            return {iconLeft + 16, top, columns.empty() ? 0 : columns[0].width, top + 16};
        // Any other code gets the whole row across all columns.
        default:
            return {0, top, TotalWidth(), top + 16};
        }
    }
    bool GetColumn(int column, int& format, int& width) override
    {
        if (column < 0 || column >= static_cast<int>(columns.size()))
            return false;
        format = columns[static_cast<std::size_t>(column)].format;
        width = columns[static_cast<std::size_t>(column)].width;
        return true;
    }
    void GetCellText(int row, int subItem, std::span<char> text) override
    {
        // Unlike GetRow, a bad row throws std::out_of_range here, while a sub-item beyond the
        // row's texts reads as empty.
        const auto& texts = rows.at(static_cast<std::size_t>(row)).texts;
        Copy(subItem < static_cast<int>(texts.size()) ? texts[static_cast<std::size_t>(subItem)] : std::string(), text);
    }
    bool HasStateImages() override { return stateImages; }
    bool HasSmallImages() override { return smallImages; }

    LONG TotalWidth() const
    {
        LONG width = 0;
        for (const FakeColumn& c : columns)
            width += c.width;
        return width;
    }

private:
    static void Copy(const std::string& from, std::span<char> to)
    {
        // Keeps one place for the terminator, so a buffer of 4 receives "abc" from "abcdef". The
        // buffer must hold at least one character, because the size is unsigned.
        const std::size_t n = std::min(from.size(), to.size() - 1);
        std::memcpy(to.data(), from.data(), n);
        to[n] = '\0';
    }
};
