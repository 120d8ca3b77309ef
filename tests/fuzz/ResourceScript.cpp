// The resource compiler on any script, header or pixel map: it compiles or
// refuses with a ScriptError, the one failure its caller reports by line.
#include <fuzzer/FuzzedDataProvider.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "FuzzCheck.h"
#include "tools/rc/Emitter.h"
#include "tools/rc/Lexer.h"
#include "tools/rc/Parser.h"

using namespace zx::rc;

namespace {

// The files a script names are the program's own (res/ first, then the
// source root, as the build finds them), read once.
std::string ReadSourceFile(const std::string& name)
{
    static std::map<std::string, std::string> read;
    if (const auto it = read.find(name); it != read.end())
        return it->second;
    // Only the files the real script names: any other path could be a
    // device that never ends.
    static const std::set<std::string> known{"resource.h",   "platform/afx/FrameworkIds.h",
                                             "app_icon.pix", "document_icon.pix",
                                             "toolbar.pix",  "check_states.pix"};
    if (!known.contains(name))
        throw ScriptError("cannot read " + name);
    const std::filesystem::path root = ZAVEX_SOURCE_ROOT;
    std::error_code error;
    std::ifstream in(std::filesystem::exists(root / "res" / name, error) ? root / "res" / name : root / name,
                     std::ios::binary);
    if (!in)
        throw ScriptError("cannot read " + name);
    std::ostringstream text;
    text << in.rdbuf();
    return read[name] = text.str();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider provider(data, size);
    const int part = provider.ConsumeIntegralInRange(0, 2);
    // Part 0 gives every pixel map the script names the fuzzer's text.
    const std::string pixelMap = part == 0 ? provider.ConsumeRandomLengthString(2000) : std::string();
    const std::string text = provider.ConsumeRemainingBytesAsString();
    try {
        switch (part) {
        case 0:
        case 1: {
            const Script script = ParseScript(text, [&](const std::string& name) {
                return part == 0 && name.ends_with(".pix") ? pixelMap : ReadSourceFile(name);
            });
            Require(!EmitModule(script, "fuzz.rc").empty());
            break;
        }
        default: {
            std::map<std::string, long> defines;
            ReadDefines(text, defines);
            ParsePixelMap(text);
            break;
        }
        }
    } catch (const ScriptError&) {
    }
    return 0;
}
