#include "platform/iomgr/DeviceWire.h"

namespace zx::iomgr::wire {
namespace {

void Put(std::span<BYTE> out, std::size_t offset, DWORD value)
{
    for (int i = 0; i < 4; ++i)
        out[offset + i] = static_cast<BYTE>(value >> (8 * i));
}

DWORD Get(std::span<const BYTE> in, std::size_t offset)
{
    DWORD value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<DWORD>(in[offset + i]) << (8 * i);
    return value;
}

bool IsKnownKind(DWORD kind) { return kind >= static_cast<DWORD>(Kind::Open) && kind <= static_cast<DWORD>(Kind::Stop); }

} // namespace

std::array<BYTE, kRequestHeaderSize> EncodeRequestHeader(const RequestHeader& header)
{
    std::array<BYTE, kRequestHeaderSize> out{};
    Put(out, 0, kRequestMagic);
    Put(out, 4, static_cast<DWORD>(header.kind));
    Put(out, 8, header.code);
    Put(out, 12, header.inputLength);
    Put(out, 16, header.outputCapacity);
    return out;
}

std::array<BYTE, kReplyHeaderSize> EncodeReplyHeader(const ReplyHeader& header)
{
    std::array<BYTE, kReplyHeaderSize> out{};
    Put(out, 0, kReplyMagic);
    Put(out, 4, header.status);
    Put(out, 8, header.length);
    return out;
}

Parse ParseRequestHeader(std::span<const BYTE> in, RequestHeader& header)
{
    // Judge the magic as soon as it is there, so garbage is refused early.
    if (in.size() >= 4 && Get(in, 0) != kRequestMagic)
        return Parse::Malformed;
    if (in.size() < kRequestHeaderSize)
        return Parse::NeedMore;
    const DWORD kind = Get(in, 4);
    if (!IsKnownKind(kind))
        return Parse::Malformed;
    RequestHeader parsed{static_cast<Kind>(kind), Get(in, 8), Get(in, 12), Get(in, 16)};
    if (parsed.kind != Kind::Control && (parsed.inputLength != 0 || parsed.outputCapacity != 0))
        return Parse::Malformed;
    if (parsed.inputLength > kMaxInputLength || parsed.outputCapacity > kMaxOutputLength)
        return Parse::Oversized;
    header = parsed;
    return Parse::Ok;
}

Parse ParseReplyHeader(std::span<const BYTE> in, DWORD outputCapacity, ReplyHeader& header)
{
    if (in.size() >= 4 && Get(in, 0) != kReplyMagic)
        return Parse::Malformed;
    if (in.size() < kReplyHeaderSize)
        return Parse::NeedMore;
    ReplyHeader parsed{Get(in, 4), Get(in, 8)};
    if (parsed.length > outputCapacity || parsed.length > kMaxOutputLength)
        return Parse::Malformed;
    header = parsed;
    return Parse::Ok;
}

} // namespace zx::iomgr::wire
