// The file dialogs' name rules, without windows.
#include <gtest/gtest.h>

#include "platform/comdlg32/FileNames.h"

namespace {

using namespace zx::comdlg32;

TEST(FileNames, FilterPairs)
{
    const auto types = ParseFilter("txt files(*.txt)\0*.txt\0Logs\0*.log; *.old\0All Files (*.*)\0*.*\0");
    ASSERT_EQ(types.size(), 3u);
    EXPECT_EQ(types[0].name, "txt files(*.txt)");
    EXPECT_EQ(types[0].patterns, (std::vector<std::string>{"*.txt"}));
    // One entry can hold several patterns, split at the semicolon with the space after it dropped.
    EXPECT_EQ(types[1].patterns, (std::vector<std::string>{"*.log", "*.old"}));
    EXPECT_EQ(types[2].patterns, (std::vector<std::string>{"*.*"}));
    EXPECT_TRUE(ParseFilter(nullptr).empty());
    // A name with no pattern after it still counts as an entry.
    EXPECT_EQ(ParseFilter("Name only\0").size(), 1u);
}

TEST(FileNames, Patterns)
{
    // The pattern must cover the whole name, ignoring case: "trace.txt.bak" fails *.txt because
    // text is left over. A ? takes exactly one character. In the last case * takes "-2" and ?
    // takes "x". *.* matches even Makefile, which has no dot.
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    } cases[] = {
        {"trace.txt", "*.txt", true}, {"TRACE.TXT", "*.txt", true}, {"trace.txt.bak", "*.txt", false},
        {"txt", "*.txt", false},      {"a.txt", "?.txt", true},     {"ab.txt", "?.txt", false},
        {"Makefile", "*.*", true},    {"x.y", "*", true},           {"trace-2.txt", "trace*.t?t", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.matches) << c.name << " " << c.pattern;
}

TEST(FileNames, DefaultExtension)
{
    // Only a dot inside the last component counts, so neither "d.dir" nor the leading dot of
    // ".hidden" is an extension. An extension given as ".txt" doesn't double the dot, and an empty
    // one adds nothing.
    struct Case {
        const char* name;
        const char* extension;
        const char* expected;
    } cases[] = {
        {"/d/trace", "txt", "/d/trace.txt"},     {"/d/trace.log", "txt", "/d/trace.log"},
        {"/d/.hidden", "txt", "/d/.hidden.txt"}, {"/d.dir/trace", "txt", "/d.dir/trace.txt"},
        {"/d/trace", ".txt", "/d/trace.txt"},    {"/d/trace", "", "/d/trace"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithDefaultExtension(c.name, c.extension), c.expected) << c.name;
}

TEST(FileNames, TypedNamesJoinTheFolder)
{
    // A typed path starting with a slash or backslash replaces the folder. Otherwise the parts are
    // joined: "/tmp/d" with "..\e\f.txt" drops d and gives "/tmp/e/f.txt". Going up from "/" stays
    // there.
    struct Case {
        const char* folder;
        const char* typed;
        const char* expected;
    } cases[] = {
        {"/tmp", "a.txt", "/tmp/a.txt"},
        {"/tmp", "/etc/x", "/etc/x"},
        {"/tmp/d", "..\\e\\f.txt", "/tmp/e/f.txt"},
        {"/tmp", "./a//b", "/tmp/a/b"},
        {"/", "..", "/"},
        {"/tmp", "\\x", "/x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JoinPath(c.folder, c.typed), c.expected) << c.folder << " + " << c.typed;
    EXPECT_EQ(FolderOf("/a/b/c.txt"), "/a/b");
    // The root keeps its slash, while a bare name has no folder and gives "".
    EXPECT_EQ(FolderOf("/c.txt"), "/");
    EXPECT_EQ(FolderOf("c.txt"), "");
    EXPECT_EQ(NameOf("/a/b/c.txt"), "c.txt");
}

} // namespace
