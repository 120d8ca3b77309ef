#pragma once
#include <string>

#include "tools/rc/Script.h"

namespace zx::rc {

// C++ source that defines the program's resource module from a script.
// Ids are emitted as numbers; styles as the platform's expressions.
std::string EmitModule(const Script& script, const std::string& scriptName);

// A C++ string literal for any bytes (non-ASCII as octal escapes).
std::string CppLiteral(const std::string& bytes);

} // namespace zx::rc
