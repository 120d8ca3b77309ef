// The remembered message-map look-up answers what a walk of the chain
// answers, for every key: hits, misses, id ranges, codes, a derived entry
// that hides its base's, and keys that share a slot of the cache.
#include <gtest/gtest.h>

#include <vector>

#include "platform/afx/MessageEntryCache.h"

namespace {

constexpr UINT WM_TEST_A = WM_USER + 1;
constexpr UINT WM_TEST_B = WM_USER + 2;
constexpr UINT ID_FIRST = 100;
constexpr UINT ID_LAST = 110;

// One handler serves every entry, so the tests tell entries apart by address and never by what
// they call.
LRESULT Thunk(CCmdTarget*, WPARAM, LPARAM) { return 0; }

// A row holds message, code, first id, last id and handler, and the row of zeros ends the table.
// The second row answers for every id from 100 to 110.
const AFX_MSGMAP_ENTRY kBaseEntries[] = {
    {WM_TEST_A, 0, 0, 0, Thunk},
    {WM_COMMAND, CN_COMMAND, ID_FIRST, ID_LAST, Thunk},
    {WM_NOTIFY, 7, 3, 3, Thunk},
    {0, 0, 0, 0, nullptr},
};
// The null link ends the chain: a key not found in these rows has no entry.
const AFX_MSGMAP kBaseMap = {nullptr, kBaseEntries};
// A map refers to its base through a function and not a pointer to the map, so kDerivedMap needs
// this one.
const AFX_MSGMAP* BaseMap() { return &kBaseMap; }

const AFX_MSGMAP_ENTRY kDerivedEntries[] = {
    {WM_TEST_B, 0, 0, 0, Thunk},
    {WM_COMMAND, CN_COMMAND, ID_FIRST + 5, ID_FIRST + 5, Thunk}, // hides one id of the base's range
    {WM_COMMAND, CN_UPDATE_COMMAND_UI, ID_FIRST, ID_FIRST, Thunk},
    {0, 0, 0, 0, nullptr},
};
const AFX_MSGMAP kDerivedMap = {&BaseMap, kDerivedEntries};

TEST(MessageEntryCache, AnswersAsTheWalkDoesForEveryKeyAskedTwice)
{
    // fromDerived is the entry expected when the search starts at kDerivedMap, null for a miss.
    // Command 105 belongs to the derived row, while 100 and 110, the ends of the range, still come
    // from the base, and 111 from neither.
    const struct {
        UINT message;
        UINT code;
        UINT id;
        const AFX_MSGMAP_ENTRY* fromDerived;
    } cases[] = {
        {WM_TEST_A, 0, 0, &kBaseEntries[0]},
        {WM_TEST_B, 0, 0, &kDerivedEntries[0]},
        {WM_PAINT, 0, 0, nullptr},
        {WM_COMMAND, CN_COMMAND, ID_FIRST, &kBaseEntries[1]},
        {WM_COMMAND, CN_COMMAND, ID_FIRST + 5, &kDerivedEntries[1]},
        {WM_COMMAND, CN_COMMAND, ID_LAST, &kBaseEntries[1]},
        {WM_COMMAND, CN_COMMAND, ID_LAST + 1, nullptr},
        {WM_COMMAND, CN_UPDATE_COMMAND_UI, ID_FIRST, &kDerivedEntries[2]},
        {WM_COMMAND, CN_UPDATE_COMMAND_UI, ID_FIRST + 1, nullptr},
        {WM_NOTIFY, 7, 3, &kBaseEntries[2]},
        {WM_NOTIFY, 7, 4, nullptr},
        {WM_NOTIFY, 8, 3, nullptr},
    };
    // The first pass asks for keys that may not be remembered yet; the second repeats them, so a
    // remembered answer, a miss included, has to equal the first.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "message " << c.message << " code " << c.code << " id " << c.id);
            EXPECT_EQ(zx::afx::LookUpMessageEntry(&kDerivedMap, c.message, c.code, c.id), c.fromDerived);
            // Started at the base map, the same keys have other answers, for example
            // kBaseEntries[1] for command 105. The map is therefore part of the key.
            EXPECT_EQ(zx::afx::LookUpMessageEntry(&kBaseMap, c.message, c.code, c.id),
                      zx::afx::SearchMessageMaps(&kBaseMap, c.message, c.code, c.id));
        }
    }
    EXPECT_EQ(zx::afx::LookUpMessageEntry(nullptr, WM_TEST_A, 0, 0), nullptr);
}

// A key with an entry, then keys differing from it in one field, each
// asked right after it: with far more keys than slots, many share its slot.
TEST(MessageEntryCache, KeysThatShareASlotNeverAnswerForEachOther)
{
    constexpr UINT kKeys = 4000;
    static const AFX_MSGMAP_ENTRY kNoEntries[] = {{0, 0, 0, 0, nullptr}};
    // The maps have equal contents but different addresses, so keys made with them differ in the
    // map alone. There is one more than kKeys because n runs from 1 to kKeys and is used as the
    // index.
    const std::vector<AFX_MSGMAP> emptyMaps(kKeys + 1, AFX_MSGMAP{nullptr, kNoEntries});
    const AFX_MSGMAP_ENTRY* const hit = &kDerivedEntries[2];
    // Compares the remembered answer with a fresh walk, so no expected entry has to be worked out
    // for each generated key.
    const auto sameAsTheWalk = [](const AFX_MSGMAP* map, UINT message, UINT code, UINT id) {
        return zx::afx::LookUpMessageEntry(map, message, code, id) ==
               zx::afx::SearchMessageMaps(map, message, code, id);
    };
    for (UINT n = 1; n <= kKeys; ++n) {
        // Asking for the hit before each neighbour puts its entry in the slot again. If the
        // neighbour shares that slot, a comparison that leaves out one field would return the
        // hit's entry; asking for the hit afterwards catches the opposite mistake.
        ASSERT_EQ(zx::afx::LookUpMessageEntry(&kDerivedMap, WM_COMMAND, CN_UPDATE_COMMAND_UI, ID_FIRST), hit);
        ASSERT_TRUE(sameAsTheWalk(&emptyMaps[n], WM_COMMAND, CN_UPDATE_COMMAND_UI, ID_FIRST)) << "another map " << n;
        ASSERT_EQ(zx::afx::LookUpMessageEntry(&kDerivedMap, WM_COMMAND, CN_UPDATE_COMMAND_UI, ID_FIRST), hit);
        ASSERT_TRUE(sameAsTheWalk(&kDerivedMap, WM_COMMAND + n, CN_UPDATE_COMMAND_UI, ID_FIRST)) << "message + " << n;
        ASSERT_EQ(zx::afx::LookUpMessageEntry(&kDerivedMap, WM_COMMAND, CN_UPDATE_COMMAND_UI, ID_FIRST), hit);
        // Here n is the code itself and not an offset, so it may be a code that has an entry;
        // comparing with the walk holds either way.
        ASSERT_TRUE(sameAsTheWalk(&kDerivedMap, WM_COMMAND, n, ID_FIRST)) << "code " << n;
        ASSERT_EQ(zx::afx::LookUpMessageEntry(&kDerivedMap, WM_COMMAND, CN_UPDATE_COMMAND_UI, ID_FIRST), hit);
        ASSERT_TRUE(sameAsTheWalk(&kDerivedMap, WM_COMMAND, CN_UPDATE_COMMAND_UI, ID_FIRST + n)) << "id + " << n;
    }
}

} // namespace
