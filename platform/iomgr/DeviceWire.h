#pragma once
// The wire between DeviceIoControl and a device daemon: one framed request,
// one framed reply, every size explicit and bounded. All fields are u32
// little-endian.
//   request: magic "ZXRQ", kind, code, input length, output capacity, input
//   reply:   magic "ZXRP", status, length, that many output bytes
// A connection first sends Open (code = share mode) and gets a reply with
// no bytes; then any number of Control requests; then Close, acknowledged
// so that a stop sent right after it finds the device free. Stop is sent on
// a fresh connection instead of Open by the service manager.
#include <array>
#include <span>

#include "platform/kernel32/WinTypes.h"

namespace zx::iomgr::wire {

constexpr DWORD kRequestMagic = 0x5152585A; // "ZXRQ"
constexpr DWORD kReplyMagic = 0x5052585A;   // "ZXRP"
constexpr std::size_t kRequestHeaderSize = 20;
constexpr std::size_t kReplyHeaderSize = 12;
constexpr DWORD kMaxInputLength = 64 * 1024;
// Room for the largest event batch a 16-bit count can describe.
constexpr DWORD kMaxOutputLength = 1024 * 1024;

enum class Kind : DWORD { Open = 1, Control = 2, Close = 3, Stop = 4 };

struct RequestHeader {
    Kind kind = Kind::Control;
    DWORD code = 0;
    DWORD inputLength = 0;
    DWORD outputCapacity = 0;
};

struct ReplyHeader {
    DWORD status = 0;
    DWORD length = 0;
};

enum class Parse { NeedMore, Ok, Malformed, Oversized };

std::array<BYTE, kRequestHeaderSize> EncodeRequestHeader(const RequestHeader& header);
std::array<BYTE, kReplyHeaderSize> EncodeReplyHeader(const ReplyHeader& header);

// Looks only at the first bytes; NeedMore until a whole header is there.
Parse ParseRequestHeader(std::span<const BYTE> in, RequestHeader& header);
// A reply longer than the capacity the request offered is Malformed.
Parse ParseReplyHeader(std::span<const BYTE> in, DWORD outputCapacity, ReplyHeader& header);

} // namespace zx::iomgr::wire
