// Finding a list item by typing: what a run of keys, with and without
// pauses, selects among a fixed set of labels.
#include "platform/comctl32/TypeToFind.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using zx::comctl32::FindTypedLabel;
using zx::comctl32::kTypeToFindPauseMs;
using zx::comctl32::TypeToFind;

const std::vector<std::string> kLabels = {"bash", "sshd", "systemd", "Zavexgui", "zsh", "", "zavex-sc", "sleep"};

struct Key {
    char ch;
    DWORD at;     // milliseconds
    int selected; // what the list shows focused afterwards
};

// Each key selects what it finds and leaves the selection where it was when
// it finds nothing, as the list view does.
std::vector<int> Replay(const std::vector<Key>& keys, int focused)
{
    TypeToFind search;
    std::vector<int> selections;
    for (const Key& key : keys) {
        search.type(key.ch, key.at);
        const int found = FindTypedLabel(search, static_cast<int>(kLabels.size()), focused,
                                         [](int i) { return kLabels[static_cast<std::size_t>(i)]; });
        if (found >= 0)
            focused = found;
        selections.push_back(focused);
    }
    return selections;
}

TEST(TypeToFind, TypedLettersSelectTheFirstLabelStartingWithThem)
{
    const struct {
        const char* what;
        int focused;
        std::vector<Key> keys;
    } cases[] = {
        {"letters typed together find a whole prefix, case-insensitively",
         -1,
         {{'z', 0, 3}, {'A', 100, 3}, {'v', 200, 3}}},
        {"a longer prefix moves on from the focused item", -1, {{'z', 0, 3}, {'s', 100, 4}, {'h', 150, 4}}},
        {"a prefix found again further down",
         3,
         {{'z', 0, 4}, {'a', 50, 6}, {'v', 90, 6}, {'e', 120, 6}, {'x', 130, 6}, {'-', 140, 6}}},
        {"the same letter again steps through the items starting with it, round to the top",
         -1,
         {{'s', 0, 1}, {'s', 100, 2}, {'S', 200, 7}, {'s', 300, 1}}},
        {"a pause starts a new search", -1, {{'z', 0, 3}, {'s', 100, 4}, {'b', 100 + kTypeToFindPauseMs + 1, 0}}},
        {"no pause: what matches nothing keeps the selection",
         -1,
         {{'z', 0, 3}, {'a', 100, 3}, {'q', 200, 3}, {'v', 300, 3}}},
        {"a pause of exactly the limit still continues", -1, {{'z', 0, 3}, {'s', kTypeToFindPauseMs, 4}}},
        {"nothing starts with it", 2, {{'q', 0, 2}}},
        {"the clock's wrap is no pause", -1, {{'z', 0xFFFFFFF0u, 3}, {'s', 0x10u, 4}}},
    };
    for (const auto& c : cases) {
        std::vector<int> expected;
        for (const Key& key : c.keys)
            expected.push_back(key.selected);
        EXPECT_EQ(Replay(c.keys, c.focused), expected) << c.what;
    }
}

TEST(TypeToFind, AnEmptyListFindsNothing)
{
    TypeToFind search;
    search.type('a', 0);
    EXPECT_EQ(FindTypedLabel(search, 0, -1, [](int) { return std::string("a"); }), -1);
}

} // namespace
