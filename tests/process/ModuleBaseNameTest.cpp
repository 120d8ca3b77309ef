/*
 * Pins down what ReadModuleBaseNameW and ReadModuleBaseNameA return and write for names of various
 * lengths. Each test lays out a fake process with an image and one library, calls the function
 * with a buffer full of marker characters, and checks both the result and where the markers
 * survive. The wide function goes by the entry's maximum length and the buffer size, the narrow
 * one converts to UTF-8 on top of that. A result equal to the buffer size therefore comes without
 * a terminator.
 */
#include <gtest/gtest.h>

#include <string>

#include "process/ProcessEnum.h"
#include "tests/process/FakeNativeProcess.h"

namespace {

HANDLE const kProcess = reinterpret_cast<HANDLE>(0x44);
constexpr DWORD kImageBase = 0x00400000;
constexpr WCHAR kUntouched = u'#';

// The name and maximum belong to the image, which module 0 selects; the library is there to be
// asked for by its own base.
FakeNativeProcess ProcessNamed(std::u16string name, int maximum = -1)
{
    FakeNativeProcess process;
    LayOutModules(process, {{kImageBase, std::move(name), maximum}, {0x10000000, u"libc.so.6"}}, kImageBase);
    return process;
}

struct WideCase {
    const char* name;
    std::size_t length; // characters of the name in memory
    DWORD size;
    int maximum; // -1: 2 L + 2
    DWORD expected;
    WCHAR after; // what stands just after the characters counted
};

// A failing case shows its name, not its bytes.
void PrintTo(const WideCase& c, std::ostream* os) { *os << c.name; }

class ReadModuleBaseNameWCases : public testing::TestWithParam<WideCase> {};

// The result is one less than the characters read when they fit, as the last is taken for the
// terminator, and the buffer size when they do not. A 254-character name has a maximum of 510
// bytes, or 255 characters, which just fit and give 254. At 255 characters, 256 would be needed,
// so the copy stops at 255 with no terminator.
TEST_P(ReadModuleBaseNameWCases, CopiesByTheMaximumLengthAndTheBufferSize)
{
    const WideCase& c = GetParam();
    std::u16string name(c.length, u'n');
    FakeNativeProcess process = ProcessNamed(name, c.maximum);
    // Eight spare characters past the size given to the call reveal a write beyond it.
    std::u16string buffer(c.size + 8, kUntouched);

    DWORD result = ReadModuleBaseNameW(process, kProcess, 0, buffer.data(), c.size);

    EXPECT_EQ(result, c.expected);
    EXPECT_EQ(buffer.substr(0, c.expected), name.substr(0, c.expected));
    EXPECT_EQ(buffer[c.expected], c.after);
    EXPECT_EQ(buffer[c.size], kUntouched) << "nothing is written past the buffer";
}

// In the last case 12 bytes are six characters: five are counted, and the sixth, an n from the
// middle of the name, follows them.
INSTANTIATE_TEST_SUITE_P(Cases, ReadModuleBaseNameWCases,
                         testing::Values(WideCase{"OneShorterThanTheBuffer", 254, 255, -1, 254, u'\0'},
                                         WideCase{"AsLongAsTheBuffer", 255, 255, -1, 255, kUntouched},
                                         WideCase{"LongerThanTheBuffer", 300, 255, -1, 255, kUntouched},
                                         WideCase{"ShortName", 9, 255, -1, 9, u'\0'},
                                         WideCase{"OneCharacterBuffer", 9, 1, -1, 1, kUntouched},
                                         // The maximum is all that is read; its last character
                                         // stands where the terminator should.
                                         WideCase{"MaximumCutsTheName", 20, 255, 12, 5, u'n'}),
                         [](const auto& info) { return info.param.name; });

TEST(ReadModuleBaseNameW, AnEntryWithoutRoomForATerminatorHasNoName)
{
    // Neither 0 nor 1 byte holds a whole character, so taking one off for the terminator would go
    // below zero. The call must fail instead.
    for (int maximum : {0, 1}) {
        SCOPED_TRACE(maximum);
        FakeNativeProcess process = ProcessNamed(u"name", maximum);
        std::u16string buffer(8, kUntouched);
        SetLastError(0);

        EXPECT_EQ(ReadModuleBaseNameW(process, kProcess, 0, buffer.data(), 8), 0u);

        EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
        EXPECT_EQ(buffer, std::u16string(8, kUntouched));
    }
}

TEST(ReadModuleBaseNameW, AnOddMaximumYieldsNoMoreThanWasRead)
{
    FakeNativeProcess process = ProcessNamed(u"abcdef", 7); // three and a half characters
    std::u16string buffer(16, kUntouched);

    // Seven bytes hold three whole characters, and one of them counts as the terminator, which
    // leaves 2. The c is still copied.
    EXPECT_EQ(ReadModuleBaseNameW(process, kProcess, 0, buffer.data(), 16), 2u);
    EXPECT_EQ(buffer.substr(0, 3), u"abc");
}

TEST(ReadModuleBaseNameW, FailsWhenTheNameCannotBeRead)
{
    FakeNativeProcess process = ProcessNamed(u"name");
    // The entry stays readable, so the walk succeeds and the failure comes from reading the text
    // itself.
    process.unmap(FakeNameAddress(0));
    WCHAR buffer[8];
    SetLastError(0);

    EXPECT_EQ(ReadModuleBaseNameW(process, kProcess, 0, buffer, 8), 0u);
    EXPECT_EQ(GetLastError(), ERROR_PARTIAL_COPY);
}

TEST(ReadModuleBaseNameW, NamesAModuleOtherThanTheImage)
{
    FakeNativeProcess process = ProcessNamed(u"zavex");
    WCHAR buffer[32];

    ASSERT_EQ(ReadModuleBaseNameW(process, kProcess, 0x10000000, buffer, 32), 9u);
    EXPECT_EQ(std::u16string(buffer), u"libc.so.6");
}

struct AnsiCase {
    const char* name;
    std::u16string text;
    DWORD expected;
    std::string bytes; // what stands in the buffer afterwards, up to the sentinel
};

void PrintTo(const AnsiCase& c, std::ostream* os) { *os << c.name; }

class ReadModuleBaseNameACases : public testing::TestWithParam<AnsiCase> {};

// Passes 255 for a buffer of 300, so the last 45 characters must keep their marker.
TEST_P(ReadModuleBaseNameACases, ConvertsTheCharactersRead)
{
    const AnsiCase& c = GetParam();
    FakeNativeProcess process = ProcessNamed(c.text);
    std::string buffer(300, '#');

    DWORD result = ReadModuleBaseNameA(process, kProcess, 0, buffer.data(), 255);

    EXPECT_EQ(result, c.expected);
    EXPECT_EQ(buffer.substr(0, c.bytes.size()), c.bytes);
    EXPECT_EQ(buffer.substr(255), std::string(45, '#')) << "nothing is written past the buffer";
}

// Expected bytes with a NUL inside need an explicit length, or the string would end there. In
// NonAscii the six characters take 3 + 2 + 1 + 3 = 9 bytes, then come the NUL and one surviving
// marker, 11 in all. The failing case would need 200 * 2 = 400 bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadModuleBaseNameACases,
    testing::Values(AnsiCase{"Short", u"bash", 4, std::string("bash\0#", 6)},
                    AnsiCase{"OneShorterThanTheBuffer", std::u16string(254, u'x'), 254, std::string(254, 'x') + '\0'},
                    AnsiCase{"AsLongAsTheBufferUnterminated", std::u16string(255, u'x'), 255, std::string(255, 'x')},
                    AnsiCase{"LongerThanTheBuffer", std::u16string(400, u'x'), 255, std::string(255, 'x')},
                    // The result counts characters, not the bytes they take in UTF-8.
                    AnsiCase{"NonAscii", u"caf\u00e9-\u6f22", 6, std::string("caf\xc3\xa9-\xe6\xbc\xa2\0#", 11)},
                    // Needing more than 255 bytes, the conversion fails and writes nothing.
                    AnsiCase{"DoesNotFitInUtf8", std::u16string(200, u'\u00e9'), 0, std::string(255, '#')}),
    [](const auto& info) { return info.param.name; });

TEST(ReadModuleBaseNameA, AMissingModuleLeavesTheBufferAsItWas)
{
    FakeNativeProcess process = ProcessNamed(u"zavex");
    // A caller can put a default text in the buffer beforehand and print it whatever the call
    // returns.
    char buffer[16] = "unknown";
    SetLastError(0);

    EXPECT_EQ(ReadModuleBaseNameA(process, kProcess, 0x30000000, buffer, 15), 0u);

    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_STREQ(buffer, "unknown");
}

TEST(ReadModuleBaseNameA, TerminatesAWholeNameEvenWhenMemoryHasNoTerminator)
{
    FakeNativeProcess process = ProcessNamed(u"name");
    // Four characters take 8 bytes, so offset 8 is the terminator's place. The wide text read now
    // ends in X, and the narrow result must still end in a NUL.
    FakeNativeProcess::Put16(process.at(FakeNameAddress(0)) + 8, u'X'); // where the NUL was
    char buffer[16];
    std::memset(buffer, '#', sizeof buffer);

    EXPECT_EQ(ReadModuleBaseNameA(process, kProcess, 0, buffer, 15), 4u);
    EXPECT_STREQ(buffer, "name");
}

} // namespace
