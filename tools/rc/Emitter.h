#pragma once
#include <string>

#include "tools/rc/Script.h"

namespace zx::rc {

// C++ source that defines the program's resource module from a script.
// headerPrefix is how the generated file names the script's includes.
std::string EmitModule(const Script& script, const std::string& scriptName, const std::string& headerPrefix);

// A C++ string literal for any bytes (non-ASCII as octal escapes).
std::string CppLiteral(const std::string& bytes);

} // namespace zx::rc
