#pragma once
// Copies of a few bytes: a call, or the compiler's inline copy of a short
// run, starts more slowly than the run takes. Two moves of one width that
// overlap cover any length from that width to twice it; reads and writes
// stay within the n bytes.
#include <cstddef>
#include <cstring>

namespace zx::kernel32 {

template <std::size_t Width>
[[gnu::always_inline]] inline void CopyTwoOverlapping(char* out, const char* in, std::size_t n)
{
    char head[Width], tail[Width];
    std::memcpy(head, in, Width);
    std::memcpy(tail, in + n - Width, Width);
    std::memcpy(out, head, Width);
    std::memcpy(out + n - Width, tail, Width);
}

// `n` bytes, at most kShortCopyLimit (none is fine).
constexpr std::size_t kShortCopyLimit = 64;
[[gnu::always_inline]] inline void CopyShort(char* out, const char* in, std::size_t n)
{
    if (n < 4) {
        if (n > 0) {
            out[0] = in[0];
            out[n / 2] = in[n / 2];
            out[n - 1] = in[n - 1];
        }
    } else if (n < 8) {
        CopyTwoOverlapping<4>(out, in, n);
    } else if (n <= 16) {
        CopyTwoOverlapping<8>(out, in, n);
    } else if (n <= 32) {
        CopyTwoOverlapping<16>(out, in, n);
    } else {
        CopyTwoOverlapping<32>(out, in, n);
    }
}

} // namespace zx::kernel32
