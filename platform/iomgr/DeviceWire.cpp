/*
 * Turns request and reply headers into fixed-size little-endian byte arrays and back. The encoders
 * write whatever they are given; the limits are enforced when parsing. Both parsers take the bytes
 * that have arrived so far and judge the magic, then the length, then the fields. They fill in the
 * caller's header only together with Ok, so after NeedMore the caller can append bytes and parse
 * again from the start.
 */
#include "platform/iomgr/DeviceWire.h"

#include "platform/kernel32/LittleEndian.h"
namespace zx::iomgr::wire {
namespace {

bool IsKnownKind(DWORD kind)
{
    return kind >= static_cast<DWORD>(Kind::Open) && kind <= static_cast<DWORD>(Kind::Stop);
}

} // namespace

std::array<BYTE, kRequestHeaderSize> EncodeRequestHeader(const RequestHeader& header)
{
    std::array<BYTE, kRequestHeaderSize> out{};
    WriteLittleEndian<DWORD>(out, 0, kRequestMagic);
    WriteLittleEndian<DWORD>(out, 4, static_cast<DWORD>(header.kind));
    WriteLittleEndian<DWORD>(out, 8, header.code);
    WriteLittleEndian<DWORD>(out, 12, header.inputLength);
    WriteLittleEndian<DWORD>(out, 16, header.outputCapacity);
    return out;
}

std::array<BYTE, kReplyHeaderSize> EncodeReplyHeader(const ReplyHeader& header)
{
    std::array<BYTE, kReplyHeaderSize> out{};
    WriteLittleEndian<DWORD>(out, 0, kReplyMagic);
    WriteLittleEndian<DWORD>(out, 4, header.status);
    WriteLittleEndian<DWORD>(out, 8, header.length);
    return out;
}

Parse ParseRequestHeader(std::span<const BYTE> in, RequestHeader& header)
{
    // Judge the magic as soon as it is there, so garbage is refused early.
    if (in.size() >= 4 && ReadLittleEndian<DWORD>(in, 0) != kRequestMagic)
        return Parse::Malformed;
    if (in.size() < kRequestHeaderSize)
        return Parse::NeedMore;
    const DWORD kind = ReadLittleEndian<DWORD>(in, 4);
    if (!IsKnownKind(kind))
        return Parse::Malformed;
    RequestHeader parsed{static_cast<Kind>(kind), ReadLittleEndian<DWORD>(in, 8), ReadLittleEndian<DWORD>(in, 12),
                         ReadLittleEndian<DWORD>(in, 16)};
    // Kinds other than Control carry no payload, so their frame ends with the header: an Open that
    // announces even 1 input byte is Malformed.
    if (parsed.kind != Kind::Control && (parsed.inputLength != 0 || parsed.outputCapacity != 0))
        return Parse::Malformed;
    // The limits are inclusive: 65536 passes, 65537 is Oversized. The separate result lets a
    // caller tell a well-formed but too large request from garbage.
    if (parsed.inputLength > kMaxInputLength || parsed.outputCapacity > kMaxOutputLength)
        return Parse::Oversized;
    header = parsed;
    return Parse::Ok;
}

Parse ParseReplyHeader(std::span<const BYTE> in, DWORD outputCapacity, ReplyHeader& header)
{
    if (in.size() >= 4 && ReadLittleEndian<DWORD>(in, 0) != kReplyMagic)
        return Parse::Malformed;
    if (in.size() < kReplyHeaderSize)
        return Parse::NeedMore;
    ReplyHeader parsed{ReadLittleEndian<DWORD>(in, 4), ReadLittleEndian<DWORD>(in, 8)};
    // With a capacity of 64, a reply announcing 100 bytes is refused here, so a length returned
    // with Ok fits the buffer that was offered.
    if (parsed.length > outputCapacity || parsed.length > kMaxOutputLength)
        return Parse::Malformed;
    header = parsed;
    return Parse::Ok;
}

} // namespace zx::iomgr::wire
