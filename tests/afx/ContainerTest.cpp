/*
 * Exercises the map and the word array: adding, replacing, looking up, walking and clearing
 * entries, and copying an array. The map tests use one map with string values and one with plain
 * numbers, the latter checked against a std::map filled with the same pairs. Containers are local
 * to each test.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/afx/afx.h"

namespace {

using CNameMap = CMap<DWORD, DWORD, CString, LPCTSTR>;

TEST(CMap, LookupSetAtAndSubscript)
{
    CNameMap names;
    CString found("unchanged");
    EXPECT_FALSE(names.Lookup(4, found));
    EXPECT_STREQ(found, "unchanged") << "a miss leaves the value alone";
    names.SetAt(4, "System");
    names[8] = "smss.exe";
    names.SetAt(4, "System Idle");
    // Three writes but two entries: the second SetAt on key 4 replaced "System".
    EXPECT_EQ(names.GetCount(), 2);
    ASSERT_TRUE(names.Lookup(4, found));
    EXPECT_STREQ(found, "System Idle");
    EXPECT_TRUE(names[12].IsEmpty()) << "subscript adds an empty value";
    EXPECT_EQ(names.GetCount(), 3);
    names.RemoveAll();
    EXPECT_EQ(names.GetCount(), 0);
    EXPECT_EQ(names.GetStartPosition(), nullptr);
}

TEST(CMap, IterationVisitsEveryEntryOnce)
{
    CMap<WORD, WORD, DWORD, DWORD> addresses;
    std::map<WORD, DWORD> expected;
    for (WORD call = 0; call < 300; ++call) {
        addresses[call] = 0x80400000u + call * 16u;
        expected[call] = 0x80400000u + call * 16u;
    }
    std::map<WORD, DWORD> seen;
    // GetNextAssoc fills in the pair and moves pos on, to null after the last entry, so the loop
    // needs no step of its own.
    for (POSITION pos = addresses.GetStartPosition(); pos != nullptr;) {
        WORD call;
        DWORD address;
        addresses.GetNextAssoc(pos, call, address);
        // emplace reports false for a key already seen, which catches a double visit; comparing
        // the maps afterwards catches a missed one.
        EXPECT_TRUE(seen.emplace(call, address).second);
    }
    EXPECT_EQ(seen, expected);
}

TEST(CWordArray, GrowsCopiesAndBoundsChecks)
{
    CWordArray pids;
    EXPECT_EQ(pids.Add(8), 0);
    EXPECT_EQ(pids.Add(1234), 1);
    // Growing from 2 to 4 fills the new elements with zero.
    pids.SetSize(4);
    EXPECT_EQ(pids.GetSize(), 4);
    EXPECT_EQ(pids[3], 0);
    pids[2] = 77;
    CWordArray copy;
    // The element already there shows that Copy replaces: the size becomes 4, not 5.
    copy.Add(1);
    copy.Copy(pids);
    ASSERT_EQ(copy.GetSize(), 4);
    EXPECT_EQ(copy.GetAt(1), 1234);
    EXPECT_EQ(copy[2], 77);
    pids.RemoveAll();
    EXPECT_EQ(pids.GetSize(), 0);
    EXPECT_EQ(copy.GetSize(), 4) << "a copy is independent";
    EXPECT_THROW(pids.GetAt(0), std::out_of_range);
}

} // namespace
