// zavex-rc SCRIPT OUTPUT INCLUDE-ROOT: compiles a resource script into a C++
// source that defines the program's resource module. Files the script names
// are found beside it, then under the include root.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/rc/Emitter.h"
#include "tools/rc/Lexer.h"
#include "tools/rc/Parser.h"

namespace {

// Binary mode keeps the bytes as they are, line endings included. A file that can't be opened
// throws, which main turns into exit code 1; an empty one gives an empty string.
std::string ReadWholeFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw zx::rc::ScriptError("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: zavex-rc SCRIPT OUTPUT INCLUDE-ROOT\n";
        return 2;
    }
    const std::filesystem::path script = argv[1];
    const std::filesystem::path folder = script.parent_path();
    const std::filesystem::path root = argv[3];
    try {
        // A name found in neither folder falls through to the include root, so the error message
        // shows that path.
        auto readBeside = [&](const std::string& name) {
            return ReadWholeFile(std::filesystem::exists(folder / name) ? folder / name : root / name);
        };
        // The whole module is generated in memory before any output is opened, so an error in the
        // script leaves an earlier output untouched.
        const std::string source =
            zx::rc::EmitModule(zx::rc::ParseScript(ReadWholeFile(script), readBeside), script.filename().string());
        const std::filesystem::path output = argv[2];
        const std::filesystem::path partial = output.string() + ".tmp";
        {
            // The inner scope closes the stream before the rename below moves the finished file
            // into place.
            std::ofstream out(partial, std::ios::binary | std::ios::trunc);
            out << source;
            // Flushing brings out buffered write errors while they can still stop the rename; a
            // failed open is caught here too.
            if (!out.flush())
                throw zx::rc::ScriptError("cannot write " + partial.string());
        }
        std::filesystem::rename(partial, output);
    } catch (const std::exception& error) {
        std::cerr << script.string() << ": " << error.what() << "\n";
        return 1;
    }
    return 0;
}
