// The terminal's bytes, as any program or a hostile paste may send them:
// the decoder takes no more than it is given, and bytes that arrive in two
// reads give the same events as in one.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "platform/display/terminal/TerminalInput.h"

using namespace zx::display;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider provider(data, size);
    const PixelSize cell{provider.ConsumeIntegralInRange(1, 64), provider.ConsumeIntegralInRange(1, 64)};
    const std::size_t split = provider.ConsumeIntegral<std::uint16_t>();
    const std::string bytes = provider.ConsumeRemainingBytesAsString();

    std::vector<InputEvent> whole;
    Require(DecodeTerminalInput(bytes, true, cell, whole) <= bytes.size());

    const std::string first = bytes.substr(0, std::min(split, bytes.size()));
    std::vector<InputEvent> inTwo;
    const std::size_t taken = DecodeTerminalInput(first, false, cell, inTwo);
    Require(taken <= first.size());
    const std::string rest = bytes.substr(taken);
    Require(DecodeTerminalInput(rest, true, cell, inTwo) <= rest.size());
    Require(inTwo == whole);
    return 0;
}
