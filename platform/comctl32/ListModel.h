#pragma once
// The rows and columns of a list view, without any window: texts, images,
// item data and state bits, sorted insertion, sorting, and the walks of
// LVM_GETNEXTITEM. Appending is amortised O(1); the focused row and the
// number of selected rows are kept so that their queries need no scan.
// A row is 8 bytes and its texts' block; item data and images, which lists
// of millions of rows leave at 0, take room only once some row has them.
#include <string>
#include <string_view>
#include <vector>

#include "platform/comctl32/HeaderModel.h" // the bounds of a column's width
#include "platform/comctl32/RowTextStore.h"
#include "platform/comctl32/comctl32.h"

namespace zx::comctl32 {

struct ListColumn {
    int fmt = LVCFMT_LEFT;
    int cx = 0;
    std::string text;
    int subItem = 0;
};

// A row to insert, and what row() tells of one (its label aside).
struct ListRow {
    std::string label;
    LPARAM lParam = 0;
    int image = 0;
    UINT state = 0;
};

enum class SortOrder { None, Ascending, Descending };

class ListModel {
public:
    // Columns. Insert returns the index it used (clamped to the end), or -1.
    int insertColumn(int index, ListColumn column);
    bool deleteColumn(int index);
    int columnCount() const { return static_cast<int>(m_columns.size()); }
    const ListColumn* column(int index) const
    {
        return index >= 0 && index < columnCount() ? &m_columns[static_cast<size_t>(index)] : nullptr;
    }
    ListColumn* column(int index)
    {
        return index >= 0 && index < columnCount() ? &m_columns[static_cast<size_t>(index)] : nullptr;
    }
    // The column whose subItem is `subItem`, or -1.
    int columnOfSubItem(int subItem) const;
    int totalWidth() const;

    // Rows. Insert clamps the index into 0..count(); with a sort order the
    // position follows the label text instead. Returns the index used.
    int count() const { return static_cast<int>(m_rows.size()); }
    int insertRow(int index, ListRow row, SortOrder order);
    bool deleteRow(int index);
    void deleteAll();
    bool valid(int index) const { return index >= 0 && index < count(); }
    // Item data, image and state of a valid row; no label.
    ListRow row(int index) const;
    std::string text(int index, int subItem) const;
    // The same text into `out` (empty for a row that isn't there).
    void text(int index, int subItem, std::string& out) const;
    // The same text into a caller's buffer of `capacity` characters,
    // terminator included, cut to fit; returns the characters copied.
    int copyText(int index, int subItem, char* buffer, int capacity) const
    {
        return m_texts.copy(valid(index) ? m_rows[static_cast<size_t>(index)].texts : 0, subItem, buffer, capacity);
    }
    bool setText(int index, int subItem, std::string_view text);
    void setImage(int index, int image);
    void setParam(int index, LPARAM lParam);

    UINT state(int index, UINT mask) const { return m_rows[static_cast<size_t>(index)].state & mask; }
    // Sets the bits of `mask` to those of `state`; returns the old state.
    // Focusing a row takes the focus from the row that had it.
    UINT setState(int index, UINT state, UINT mask);
    int focusedRow() const { return m_focused; }
    int selectedCount() const { return m_selectedCount; }

    // LVM_GETNEXTITEM: the next row after `start` (-1: from the first) that
    // has every state of `flags`; LVNI_ABOVE/LVNI_BELOW search up or down.
    int nextItem(int start, UINT flags) const;
    // Stable sort by a comparison of the rows' item data.
    void sort(PFNLVCOMPARE compare, LPARAM sortData);

    // Bytes held for rows (row records, text blocks, shared texts), for measuring.
    size_t rowBytes() const;

private:
    struct StoredRow {
        RowTextStore::Row texts = 0;
        UINT state = 0;
    };
    struct RowExtras {
        LPARAM lParam = 0;
        int image = 0;
    };
    int sortedPosition(std::string_view label, SortOrder order) const;
    void recount();
    RowExtras& extrasOf(int index);

    std::vector<ListColumn> m_columns;
    std::vector<StoredRow> m_rows;
    std::vector<RowExtras> m_extras; // empty, or one per row
    RowTextStore m_texts;
    int m_focused = -1;
    int m_selectedCount = 0;
};

// Case-insensitive order of labels, as sorted insertion uses it.
int CompareLabels(std::string_view a, std::string_view b);

} // namespace zx::comctl32
