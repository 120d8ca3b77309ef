#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/comctl32/ListModel.h"

namespace zx::comctl32 {
namespace {

ListRow Labelled(std::string_view label, LPARAM data = 0) {
    ListRow row;
    row.texts.Set(0, label);
    row.lParam = data;
    return row;
}

std::vector<std::string> Labels(const ListModel& model) {
    std::vector<std::string> labels;
    for (int i = 0; i < model.Count(); ++i) labels.emplace_back(model.Text(i, 0));
    return labels;
}

TEST(RowTexts, CellsRoundTripWhateverTheirLengthOrOrder) {
    RowTexts texts;
    const std::string longText(300, 'x');  // needs a two-byte length
    texts.Set(3, "NtOpenFile");
    texts.Set(0, "12");
    texts.Set(5, longText);
    texts.Set(1, "");
    texts.Set(3, "NtClose");
    EXPECT_EQ(texts.Get(0), "12");
    EXPECT_EQ(texts.Get(1), "");
    EXPECT_EQ(texts.Get(2), "") << "a cell never set is empty";
    EXPECT_EQ(texts.Get(3), "NtClose");
    EXPECT_EQ(texts.Get(5), longText);
    EXPECT_EQ(texts.Get(6), "");
    EXPECT_EQ(texts.Get(-1), "");
    EXPECT_FALSE(texts.Set(RowTexts::kMaxCells, "x"));
    EXPECT_FALSE(texts.Set(-1, "x"));
    EXPECT_EQ(texts.CellCount(), 6);
}

TEST(RowTexts, SettingACellFromItsOwnTextIsSafe) {
    RowTexts texts;
    texts.Set(0, "abcdef");
    texts.Set(1, texts.Get(0).substr(2));
    texts.Set(0, texts.Get(0));
    EXPECT_EQ(texts.Get(0), "abcdef");
    EXPECT_EQ(texts.Get(1), "cdef");
}

TEST(RowTexts, TraceRowIsCompact) {
    RowTexts texts;
    const char* cells[] = {"123456", "explorer.exe", "1234", "67", "NtQueryInformationProcess", "23:59.59'999"};
    size_t characters = 0;
    for (int i = 0; i < 6; ++i) {
        texts.Set(i, cells[i]);
        characters += std::string_view(cells[i]).size();
    }
    EXPECT_EQ(texts.BlockSize(), 1 + 6 + characters);
}

TEST(ListModel, InsertionKeepsTheGivenPositionWithoutSortStyle) {
    ListModel model;
    EXPECT_EQ(model.InsertRow(0, Labelled("b"), SortOrder::None), 0);
    EXPECT_EQ(model.InsertRow(99, Labelled("c"), SortOrder::None), 1) << "past the end appends";
    EXPECT_EQ(model.InsertRow(0, Labelled("a"), SortOrder::None), 0);
    EXPECT_EQ(model.InsertRow(1, Labelled("z"), SortOrder::None), 1);
    EXPECT_EQ(Labels(model), (std::vector<std::string>{"a", "z", "b", "c"}));
}

TEST(ListModel, SortedInsertionIgnoresTheIndexAndCaseAndKeepsEqualsInOrder) {
    ListModel model;
    for (const char* label : {"smss.exe", "System", "csrss.exe", "system", "Explorer.exe"})
        model.InsertRow(0, Labelled(label), SortOrder::Ascending);
    EXPECT_EQ(Labels(model), (std::vector<std::string>{"csrss.exe", "Explorer.exe", "smss.exe", "System", "system"}));
    ListModel descending;
    for (const char* label : {"b", "c", "a"}) descending.InsertRow(0, Labelled(label), SortOrder::Descending);
    EXPECT_EQ(Labels(descending), (std::vector<std::string>{"c", "b", "a"}));
}

TEST(ListModel, StateMasksChangeOnlyTheirBits) {
    ListModel model;
    model.InsertRow(0, Labelled("a"), SortOrder::None);
    model.SetState(0, INDEXTOSTATEIMAGEMASK(1) | LVIS_SELECTED, LVIS_STATEIMAGEMASK | LVIS_SELECTED);
    EXPECT_EQ(model.State(0, ~0u), 0x1000u | LVIS_SELECTED);
    model.SetState(0, INDEXTOSTATEIMAGEMASK(2), LVIS_STATEIMAGEMASK);
    EXPECT_EQ(model.State(0, ~0u), 0x2000u | LVIS_SELECTED);
    EXPECT_EQ(model.State(0, LVIS_STATEIMAGEMASK), 0x2000u);
    model.SetState(0, 0, LVIS_SELECTED);
    EXPECT_EQ(model.State(0, ~0u), 0x2000u);
    EXPECT_EQ(model.SelectedCount(), 0);
}

TEST(ListModel, OneRowHoldsTheFocusThroughInsertsAndDeletes) {
    ListModel model;
    for (int i = 0; i < 5; ++i) model.InsertRow(i, Labelled(std::to_string(i)), SortOrder::None);
    model.SetState(1, LVIS_FOCUSED, LVIS_FOCUSED);
    model.SetState(3, LVIS_FOCUSED, LVIS_FOCUSED);
    EXPECT_EQ(model.FocusedRow(), 3);
    EXPECT_EQ(model.State(1, LVIS_FOCUSED), 0u) << "focusing a row takes the focus from the other";
    model.InsertRow(0, Labelled("new"), SortOrder::None);
    EXPECT_EQ(model.FocusedRow(), 4);
    EXPECT_EQ(model.Text(4, 0), "3");
    model.DeleteRow(0);
    EXPECT_EQ(model.FocusedRow(), 3);
    model.DeleteRow(3);
    EXPECT_EQ(model.FocusedRow(), -1);
    EXPECT_EQ(model.NextItem(-1, LVNI_FOCUSED), -1);
}

TEST(ListModel, NextItemWalks) {
    ListModel model;
    for (int i = 0; i < 6; ++i) model.InsertRow(i, Labelled(std::to_string(i)), SortOrder::None);
    for (int i : {1, 2, 4}) model.SetState(i, LVIS_SELECTED, LVIS_SELECTED);
    model.SetState(2, LVIS_FOCUSED, LVIS_FOCUSED);
    auto walk = [&](UINT flags) {
        std::vector<int> found;
        for (int i = model.NextItem(-1, flags); i >= 0; i = model.NextItem(i, flags)) found.push_back(i);
        return found;
    };
    EXPECT_EQ(walk(LVNI_ALL), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(walk(LVNI_SELECTED), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(walk(LVNI_FOCUSED), (std::vector<int>{2}));
    EXPECT_EQ(walk(LVNI_SELECTED | LVNI_FOCUSED), (std::vector<int>{2}));
    EXPECT_EQ(model.NextItem(4, LVNI_SELECTED | LVNI_ABOVE), 2);
    EXPECT_EQ(model.NextItem(5, LVNI_ALL), -1);
    EXPECT_EQ(model.NextItem(99, LVNI_ALL), -1);
}

int CompareAsSigned(LPARAM a, LPARAM b, LPARAM) {
    int x = static_cast<int>(a), y = static_cast<int>(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

TEST(ListModel, SortByItemDataCarriesStateAlong) {
    ListModel model;
    const int pids[] = {412, 8, 2, 1024, 8};
    for (int i = 0; i < 5; ++i) model.InsertRow(i, Labelled("p" + std::to_string(i), pids[i]), SortOrder::None);
    model.SetState(0, INDEXTOSTATEIMAGEMASK(2) | LVIS_FOCUSED, LVIS_STATEIMAGEMASK | LVIS_FOCUSED);
    model.Sort(CompareAsSigned, 0);
    EXPECT_EQ(Labels(model), (std::vector<std::string>{"p2", "p1", "p4", "p0", "p3"})) << "stable for equal data";
    EXPECT_EQ(model.State(3, LVIS_STATEIMAGEMASK), 0x2000u);
    EXPECT_EQ(model.FocusedRow(), 3);
}

}  // namespace
}  // namespace zx::comctl32
