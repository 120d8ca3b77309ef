#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/comctl32/ListModel.h"

namespace zx::comctl32 {
namespace {

// The label is passed as a view, so the caller's string has to live until the row has been used. A
// temporary such as "r" + std::to_string(i) lasts to the end of the full expression, which
// includes the insertRow call around it.
ListRow Labelled(std::string_view label, LPARAM data = 0)
{
    ListRow row;
    row.label = label;
    row.lParam = data;
    return row;
}

// Reads column 0 from top to bottom, so one comparison checks both the order of the rows and their
// number.
std::vector<std::string> Labels(const ListModel& model)
{
    std::vector<std::string> labels;
    for (int i = 0; i < model.count(); ++i)
        labels.emplace_back(model.text(i, 0));
    return labels;
}

// Texts that the store takes apart (numbers out of their shapes, shared
// names) or keeps whole; every one must read back byte for byte.
const std::string kCellTexts[] = {
    "",
    "0",
    "7",
    "123456",
    "007",                    // a leading zero is not a number
    "1234567890123456789012", // too many digits for one number
    "18446744073709551615",
    "explorer.exe",
    "NtQueryInformationProcess",
    "23:59.59'999",
    "9:5.3'  7",
    "0:0.0'  0",
    "a1b22c333d",
    "12 34  56",
    std::string(254, 'n'),
    std::string(300, 'x'),
    std::string(150, '9') + "x" + std::string(150, '1'),
    "caf\xc3\xa9 \xe2\x82\xac 42",
    "\xff\xfe\x80\x01\x7f",
    std::string("nul\0inside 5", 12),
    // Runs of characters around numbers at each width a run is copied by.
    "abcd1efgh",
    "abcdefgh1abcdefghijklmnop2abcdefghijklmnopq",
    std::string(32, 'r') + "3" + std::string(31, 's'),
    std::string(33, 't') + "4",
    std::string(64, 'u'),
};

TEST(RowTextStore, EveryTextReadsBackExactlyInAnyCellAndOrder)
{
    RowTextStore store;
    const int n = static_cast<int>(std::size(kCellTexts));
    // A handle of 0 stands for a row with nothing stored yet. The handles all start equal and
    // later read back different rows, so set has to write the row's new handle into its argument.
    std::vector<RowTextStore::Row> rows(3, 0);
    // Row 0 cells in order, row 1 backwards, row 2 every text in cell 4 in turn
    // (the same texts repeated across rows share their shapes).
    for (int i = 0; i < n; ++i)
        ASSERT_TRUE(store.set(rows[0], i, kCellTexts[i]));
    // Starting with the last cell means the row has its full width at once, and each later text
    // goes in before cells that are already filled.
    for (int i = n - 1; i >= 0; --i)
        ASSERT_TRUE(store.set(rows[1], i, kCellTexts[i]));
    for (int i = 0; i < n; ++i) {
        // Cell 4 takes each text in turn, so the row must both grow and shrink: the 254 and 300
        // character texts come after short ones and are followed by shorter ones.
        ASSERT_TRUE(store.set(rows[2], 4, kCellTexts[i]));
        EXPECT_EQ(store.get(rows[2], 4), kCellTexts[i]) << "overwritten with text " << i;
    }
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(store.get(rows[0], i), kCellTexts[i]) << "text " << i;
        EXPECT_EQ(store.get(rows[1], i), kCellTexts[i]) << "text " << i << ", set backwards";
    }
    EXPECT_EQ(store.get(rows[2], 3), "") << "a cell never set is empty";
    EXPECT_EQ(store.get(rows[0], n), "");
    EXPECT_EQ(store.get(rows[0], -1), "");
    // Cells run from 0 to kMaxCells - 1; an index outside that range is refused, while reading
    // outside the row above just gives an empty text.
    EXPECT_FALSE(store.set(rows[0], RowTextStore::kMaxCells, "x"));
    EXPECT_FALSE(store.set(rows[0], -1, "x"));
    EXPECT_EQ(store.cellCount(rows[0]), n);
    // The count is the highest cell set plus one, so cells 0 to 3 count although nothing was put
    // in them.
    EXPECT_EQ(store.cellCount(rows[2]), 5);
}

// What a caller's buffer of `capacity` characters should receive.
std::string Cut(const std::string& text, int capacity) { return text.substr(0, static_cast<size_t>(capacity - 1)); }

// The buffer is filled with '#' beforehand, so a terminator that was not written shows up. The
// length comes from the returned count and not from the first zero byte, because one of the texts
// has a zero byte inside it.
std::string CopyOf(const RowTextStore& store, RowTextStore::Row row, int cell, int capacity)
{
    std::string buffer(static_cast<size_t>(capacity), '#');
    const int copied = store.copy(row, cell, buffer.data(), capacity);
    EXPECT_EQ(buffer[static_cast<size_t>(copied)], '\0') << "cell " << cell << ", capacity " << capacity;
    return buffer.substr(0, static_cast<size_t>(copied));
}

TEST(RowTextStore, CopiesCutToTheBufferInAnyOrderOfReading)
{
    RowTextStore store;
    const int n = static_cast<int>(std::size(kCellTexts));
    RowTextStore::Row row = 0;
    for (int i = 0; i < n; ++i)
        store.set(row, i, kCellTexts[i]);
    for (const int capacity : {1, 2, 4, 255, 400}) {
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(CopyOf(store, row, i, capacity), Cut(kCellTexts[i], capacity)) << "text " << i << " in order";
        EXPECT_EQ(CopyOf(store, row, n, capacity), "") << "past the last cell, read on from it";
        for (int i = n - 1; i >= 0; --i)
            EXPECT_EQ(CopyOf(store, row, i, capacity), Cut(kCellTexts[i], capacity)) << "text " << i << " backwards";
    }
    EXPECT_EQ(CopyOf(store, row, n, 8), "");
    EXPECT_EQ(CopyOf(store, row, -1, 8), "");
    EXPECT_EQ(store.copy(row, 7, nullptr, 8), 0);
    char untouched = '#';
    EXPECT_EQ(store.copy(row, 7, &untouched, 0), 0);
    EXPECT_EQ(untouched, '#');
}

TEST(RowTextStore, AReadAfterAChangeSeesTheNewBlock)
{
    RowTextStore store;
    RowTextStore::Row first = 0, second = 0;
    const char* cells[] = {"1", "explorer.exe", "1234", "67", "NtClose", "23:59.59'999"};
    for (int i = 0; i < 6; ++i)
        store.set(first, i, cells[i]);
    // This read comes right before the release on purpose: anything the store remembers about the
    // block from it must not be used for the row that takes the block over.
    EXPECT_EQ(CopyOf(store, first, 3, 255), "67");
    // The freed block comes back as the second row's, whose cells differ.
    store.release(first);
    const char* others[] = {"2", "bash", "99", "1", "NtOpenFile", "0:0.0'  1"};
    for (int i = 0; i < 6; ++i)
        store.set(second, i, others[i]);
    for (int i = 3; i < 6; ++i)
        EXPECT_EQ(CopyOf(store, second, i, 255), others[i]);
    // The longer text changes the size of cell 4, so cell 5, which follows it, has to be found
    // anew.
    store.set(second, 4, "a much longer function name than before");
    EXPECT_EQ(CopyOf(store, second, 5, 255), others[5]);
    EXPECT_EQ(CopyOf(store, second, 4, 255), "a much longer function name than before");
}

TEST(RowTextStore, FreedBlocksAreReusedAndClearGivesEverythingBack)
{
    RowTextStore store;
    std::vector<RowTextStore::Row> rows(1000, 0);
    // Texts 9 to 14 are three times, two mixed texts and the one of 254 characters, so the freed
    // blocks hold both short and long contents.
    for (auto& row : rows)
        for (int cell = 0; cell < 6; ++cell)
            store.set(row, cell, kCellTexts[9 + cell]);
    // Taken while all 1000 rows are filled; the second filling may not add to it.
    const size_t held = store.bytesHeld();
    for (auto& row : rows)
        store.release(row);
    for (auto& row : rows)
        for (int cell = 0; cell < 6; ++cell)
            store.set(row, cell, kCellTexts[9 + cell]);
    EXPECT_EQ(store.bytesHeld(), held) << "the same rows again fit in the blocks freed";
    EXPECT_EQ(store.get(rows[999], 5), kCellTexts[14]);
    store.clear();
    EXPECT_EQ(store.bytesHeld(), 0u);
    // The texts and shapes set last before clear(), set again after it.
    RowTextStore::Row row = 0, next = 0;
    // Old handles mean nothing after clear(), so these rows start again from 0.
    store.set(row, 5, kCellTexts[14]);
    store.set(row, 1, "9:5.3'  7");
    // Differs from the cell of the other row in its last digit alone, so the two rows may share
    // whatever is common but must keep their own numbers.
    store.set(next, 1, "9:5.3'  8");
    EXPECT_EQ(store.get(row, 5), kCellTexts[14]);
    EXPECT_EQ(store.get(row, 1), "9:5.3'  7");
    EXPECT_EQ(store.get(next, 1), "9:5.3'  8");
}

TEST(RowTextStore, TraceRowIsCompact)
{
    RowTextStore store;
    RowTextStore::Row row = 0;
    const char* cells[] = {"123456", "explorer.exe", "1234", "67", "NtQueryInformationProcess", "23:59.59'999"};
    for (int i = 0; i < 6; ++i)
        store.set(row, i, cells[i]);
    // The six texts have 61 characters together, so the limit of 20 bytes can be met only if names
    // and number shapes are kept outside the row's block.
    EXPECT_LE(store.blockSize(row), 20u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(store.get(row, i), cells[i]);
}

TEST(ListModel, ItemDataAndImagesFollowTheirRowsOnceAnyRowHasThem)
{
    ListModel model;
    for (int i = 0; i < 3; ++i)
        model.insertRow(i, Labelled("r" + std::to_string(i)), SortOrder::None);
    EXPECT_EQ(model.row(1).lParam, 0);
    // Data is set on r1 and an image on r2 before the rows move. Inserting at 0 and then deleting
    // row 1, which is r0 by then, leaves r1 at index 1 and r2 at index 2, each with its own value.
    model.setParam(1, 42);
    model.setImage(2, 3);
    model.insertRow(0, Labelled("first", 7), SortOrder::None);
    model.deleteRow(1);
    EXPECT_EQ(Labels(model), (std::vector<std::string>{"first", "r1", "r2"}));
    EXPECT_EQ(model.row(0).lParam, 7);
    EXPECT_EQ(model.row(1).lParam, 42);
    EXPECT_EQ(model.row(2).image, 3);
    EXPECT_EQ(model.row(2).lParam, 0);
}

TEST(ListModel, InsertionKeepsTheGivenPositionWithoutSortStyle)
{
    ListModel model;
    EXPECT_EQ(model.insertRow(0, Labelled("b"), SortOrder::None), 0);
    EXPECT_EQ(model.insertRow(99, Labelled("c"), SortOrder::None), 1) << "past the end appends";
    EXPECT_EQ(model.insertRow(0, Labelled("a"), SortOrder::None), 0);
    EXPECT_EQ(model.insertRow(1, Labelled("z"), SortOrder::None), 1);
    EXPECT_EQ(Labels(model), (std::vector<std::string>{"a", "z", "b", "c"}));
}

// The 0 passed as index has no effect here. "system" compares equal to "System" and was inserted
// later, so it lands behind it.
TEST(ListModel, SortedInsertionIgnoresTheIndexAndCaseAndKeepsEqualsInOrder)
{
    ListModel model;
    for (const char* label : {"smss.exe", "System", "csrss.exe", "system", "Explorer.exe"})
        model.insertRow(0, Labelled(label), SortOrder::Ascending);
    EXPECT_EQ(Labels(model), (std::vector<std::string>{"csrss.exe", "Explorer.exe", "smss.exe", "System", "system"}));
    ListModel descending;
    for (const char* label : {"b", "c", "a"})
        descending.insertRow(0, Labelled(label), SortOrder::Descending);
    EXPECT_EQ(Labels(descending), (std::vector<std::string>{"c", "b", "a"}));
}

TEST(ListModel, StateMasksChangeOnlyTheirBits)
{
    ListModel model;
    model.insertRow(0, Labelled("a"), SortOrder::None);
    // The state image index sits in bits 12 to 15, so index 1 reads as 0x1000 and index 2 as
    // 0x2000.
    model.setState(0, INDEXTOSTATEIMAGEMASK(1) | LVIS_SELECTED, LVIS_STATEIMAGEMASK | LVIS_SELECTED);
    EXPECT_EQ(model.state(0, ~0u), 0x1000u | LVIS_SELECTED);
    model.setState(0, INDEXTOSTATEIMAGEMASK(2), LVIS_STATEIMAGEMASK);
    EXPECT_EQ(model.state(0, ~0u), 0x2000u | LVIS_SELECTED);
    EXPECT_EQ(model.state(0, LVIS_STATEIMAGEMASK), 0x2000u);
    model.setState(0, 0, LVIS_SELECTED);
    EXPECT_EQ(model.state(0, ~0u), 0x2000u);
    EXPECT_EQ(model.selectedCount(), 0);
}

TEST(ListModel, OneRowHoldsTheFocusThroughInsertsAndDeletes)
{
    ListModel model;
    for (int i = 0; i < 5; ++i)
        model.insertRow(i, Labelled(std::to_string(i)), SortOrder::None);
    model.setState(1, LVIS_FOCUSED, LVIS_FOCUSED);
    model.setState(3, LVIS_FOCUSED, LVIS_FOCUSED);
    EXPECT_EQ(model.focusedRow(), 3);
    EXPECT_EQ(model.state(1, LVIS_FOCUSED), 0u) << "focusing a row takes the focus from the other";
    // A row put in above the focused one pushes its index from 3 to 4, and deleting that row
    // brings it back.
    model.insertRow(0, Labelled("new"), SortOrder::None);
    EXPECT_EQ(model.focusedRow(), 4);
    EXPECT_EQ(model.text(4, 0), "3");
    model.deleteRow(0);
    EXPECT_EQ(model.focusedRow(), 3);
    // Deleting the focused row itself leaves the list without a focus; no neighbour inherits it.
    model.deleteRow(3);
    EXPECT_EQ(model.focusedRow(), -1);
    EXPECT_EQ(model.nextItem(-1, LVNI_FOCUSED), -1);
}

TEST(ListModel, NextItemWalks)
{
    ListModel model;
    for (int i = 0; i < 6; ++i)
        model.insertRow(i, Labelled(std::to_string(i)), SortOrder::None);
    for (int i : {1, 2, 4})
        model.setState(i, LVIS_SELECTED, LVIS_SELECTED);
    model.setState(2, LVIS_FOCUSED, LVIS_FOCUSED);
    // Starting from -1 lets row 0 be found too. The loop ends because nextItem searches strictly
    // after the row it is given.
    auto walk = [&](UINT flags) {
        std::vector<int> found;
        for (int i = model.nextItem(-1, flags); i >= 0; i = model.nextItem(i, flags))
            found.push_back(i);
        return found;
    };
    EXPECT_EQ(walk(LVNI_ALL), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(walk(LVNI_SELECTED), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(walk(LVNI_FOCUSED), (std::vector<int>{2}));
    EXPECT_EQ(walk(LVNI_SELECTED | LVNI_FOCUSED), (std::vector<int>{2}));
    // LVNI_ABOVE turns the search round: from 4 it passes the unselected row 3 and stops at 2.
    EXPECT_EQ(model.nextItem(4, LVNI_SELECTED | LVNI_ABOVE), 2);
    EXPECT_EQ(model.nextItem(5, LVNI_ALL), -1);
    EXPECT_EQ(model.nextItem(99, LVNI_ALL), -1);
}

// Compares instead of subtracting, because the difference of two ints far apart can overflow and
// flip the order.
int CompareAsSigned(LPARAM a, LPARAM b, LPARAM)
{
    int x = static_cast<int>(a), y = static_cast<int>(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

// The data 412, 8, 2, 1024, 8 sorts to 2, 8, 8, 412, 1024. Both rows with 8 keep their order, p1
// before p4, and p0 moves from index 0 to 3 with its state image and its focus.
TEST(ListModel, SortByItemDataCarriesStateAlong)
{
    ListModel model;
    const int pids[] = {412, 8, 2, 1024, 8};
    for (int i = 0; i < 5; ++i)
        model.insertRow(i, Labelled("p" + std::to_string(i), pids[i]), SortOrder::None);
    model.setState(0, INDEXTOSTATEIMAGEMASK(2) | LVIS_FOCUSED, LVIS_STATEIMAGEMASK | LVIS_FOCUSED);
    model.sort(CompareAsSigned, 0);
    EXPECT_EQ(Labels(model), (std::vector<std::string>{"p2", "p1", "p4", "p0", "p3"})) << "stable for equal data";
    EXPECT_EQ(model.state(3, LVIS_STATEIMAGEMASK), 0x2000u);
    EXPECT_EQ(model.focusedRow(), 3);
}

} // namespace
} // namespace zx::comctl32
