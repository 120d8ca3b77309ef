#pragma once
// The list control window as the row painter and the check-box press see
// it: each query is one list-view message to the window.
#include "listctrl/CheckBoxPress.h"
#include "listctrl/RowPainter.h"
#include "platform/comctl32/comctl32.h"

class ListWindowAccess final : public RowSource, public CheckRows {
public:
    explicit ListWindowAccess(HWND list) : m_hList(list) {}

    bool GetRow(int row, std::span<char> text, int& image, UINT& state) override;
    RECT GetRowRect(int row, int code) override;
    bool GetColumn(int column, int& format, int& width) override;
    void GetCellText(int row, int subItem, std::span<char> text) override;
    bool HasStateImages() override { return GetImageList(LVSIL_STATE) != nullptr; }
    bool HasSmallImages() override { return GetImageList(LVSIL_SMALL) != nullptr; }

    int HitTest(POINT point, UINT& flags) override;
    UINT GetRowState(int row, UINT mask) override;
    bool SetStateImageBits(int row, UINT bits) override;
    int GetNextRow(int from, UINT flags) override;
    RECT GetIconRect(int row) override { return GetRowRect(row, LVIR_ICON); }
    DWORD GetStyle() override;

    HIMAGELIST GetImageList(int kind) const;

private:
    HWND m_hList;
};
