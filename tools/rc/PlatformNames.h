#pragma once
#include <map>
#include <string>

namespace zx::rc {

// Names a script may use without a header: the platform's own ids, virtual
// keys, languages and version-block constants.
const std::map<std::string, long>& PlatformNames();

} // namespace zx::rc
