// Which messages a procedure answers without calling out: few procedures
// declare any, and callers ask only while they learn a route.
#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/user32/extensions.h"

namespace zx::user32 {
namespace {

struct Declared {
    std::mutex lock;
    std::vector<std::pair<WNDPROC, UINT>> messages;
};

Declared& TheDeclared()
{
    static Declared declared;
    return declared;
}

} // namespace

void DeclareSelfContained(WNDPROC procedure, std::span<const UINT> messages)
{
    Declared& declared = TheDeclared();
    std::lock_guard guard(declared.lock);
    for (const UINT message : messages)
        if (std::find(declared.messages.begin(), declared.messages.end(), std::pair{procedure, message}) ==
            declared.messages.end())
            declared.messages.emplace_back(procedure, message);
}

bool AnswersSelfContained(WNDPROC procedure, UINT message)
{
    if (procedure == nullptr)
        return false;
    Declared& declared = TheDeclared();
    std::lock_guard guard(declared.lock);
    return std::find(declared.messages.begin(), declared.messages.end(), std::pair{procedure, message}) !=
           declared.messages.end();
}

} // namespace zx::user32
