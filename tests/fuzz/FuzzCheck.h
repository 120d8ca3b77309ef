#pragma once
// What a fuzz target holds its parser to: a broken promise aborts, which
// libFuzzer reports with the input that did it.
#include <cstdlib>

inline void Require(bool condition)
{
    if (!condition)
        std::abort();
}
