/*
 * Checks how request and reply headers are encoded and parsed, using bytes in memory with no
 * socket or device. Most frames are built by hand with Words, so the parsers are tested on input
 * the encoders would not make. The round trip then ties the encoders to the parsers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/iomgr/DeviceWire.h"

using namespace zx::iomgr::wire;

namespace {

// Writes each word with its lowest byte first, so 0x12345678 becomes 78 56 34 12. A request is
// five such words: magic, kind, code, input length and output capacity.
std::vector<BYTE> Words(std::initializer_list<DWORD> words)
{
    std::vector<BYTE> bytes;
    for (DWORD w : words)
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<BYTE>(w >> (8 * i)));
    return bytes;
}

struct RequestCase {
    const char* what;
    std::vector<BYTE> bytes;
    Parse expected;
};

TEST(DeviceWire, RequestHeadersAreJudgedBeforeAnyInputIsTrusted)
{
    const DWORD control = static_cast<DWORD>(Kind::Control), open = static_cast<DWORD>(Kind::Open);
    // Too few bytes give NeedMore, but a wrong magic is refused after 4 of the 20. Lengths are
    // accepted at the bound and refused one above it.
    const RequestCase cases[] = {
        {"nothing yet", {}, Parse::NeedMore},
        {"part of the magic", {0x5A, 0x58}, Parse::NeedMore},
        {"wrong magic refused at once", Words({0x12345678}), Parse::Malformed},
        {"header cut short", Words({kRequestMagic, control, 1}), Parse::NeedMore},
        {"unknown kind", Words({kRequestMagic, 9, 0, 0, 0}), Parse::Malformed},
        {"kind zero", Words({kRequestMagic, 0, 0, 0, 0}), Parse::Malformed},
        {"open carrying input", Words({kRequestMagic, open, 0, 4, 0}), Parse::Malformed},
        {"input above the bound", Words({kRequestMagic, control, 1, kMaxInputLength + 1, 0}), Parse::Oversized},
        {"output above the bound", Words({kRequestMagic, control, 1, 0, kMaxOutputLength + 1}), Parse::Oversized},
        {"huge lengths", Words({kRequestMagic, control, 1, 0xFFFFFFFF, 0xFFFFFFFF}), Parse::Oversized},
        {"largest sound request", Words({kRequestMagic, control, 1, kMaxInputLength, kMaxOutputLength}), Parse::Ok},
    };
    for (const auto& c : cases) {
        RequestHeader header;
        EXPECT_EQ(ParseRequestHeader(c.bytes, header), c.expected) << c.what;
    }
}

TEST(DeviceWire, HeadersRoundTrip)
{
    const RequestHeader request{Kind::Control, 0x8F000008, 12, 20000};
    RequestHeader parsed;
    const auto bytes = EncodeRequestHeader(request);
    ASSERT_EQ(ParseRequestHeader(bytes, parsed), Parse::Ok);
    EXPECT_EQ(parsed.kind, request.kind);
    EXPECT_EQ(parsed.code, request.code);
    EXPECT_EQ(parsed.inputLength, request.inputLength);
    EXPECT_EQ(parsed.outputCapacity, request.outputCapacity);

    ReplyHeader reply;
    // A length of 16 against a capacity of 16 is the largest that passes; the next test tries 17.
    ASSERT_EQ(ParseReplyHeader(EncodeReplyHeader({5, 16}), 16, reply), Parse::Ok);
    EXPECT_EQ(reply.status, 5u);
    EXPECT_EQ(reply.length, 16u);
}

TEST(DeviceWire, ReplyLongerThanTheOfferedBufferIsMalformed)
{
    ReplyHeader reply;
    EXPECT_EQ(ParseReplyHeader(EncodeReplyHeader({0, 17}), 16, reply), Parse::Malformed);
    EXPECT_EQ(ParseReplyHeader(Words({0xDEADBEEF, 0, 0}), 16, reply), Parse::Malformed);
    // Two of the three words are present and the magic is right, so the parser asks for more.
    EXPECT_EQ(ParseReplyHeader(Words({kReplyMagic, 0}), 16, reply), Parse::NeedMore);
}

} // namespace
