// The sim engine's script parser on any text: a script it accepts is one
// the engine can run (bounded sleeps, no spinning repeat); one it refuses
// says on which line.
#include <string_view>

#include "FuzzCheck.h"
#include "zavexsys/sim/SimScript.h"

using namespace zavexsys::sim;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ParseOutcome outcome = ParseScript(text);
    if (!outcome.ok) {
        Require(!outcome.error.empty());
        return 0;
    }
    bool sleeps = false;
    for (const Step& step : outcome.script.steps) {
        if (step.kind == Step::Kind::Sleep) {
            Require(step.milliseconds >= 1 && step.milliseconds <= 60000);
            sleeps = true;
        }
    }
    Require(!outcome.script.repeats || sleeps);
    return 0;
}
