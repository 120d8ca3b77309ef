#include "platform/display/PixelMemory.h"

#include <sys/mman.h>

#include <cstdlib>

namespace zx::display {
namespace {

constexpr std::size_t kHugePage = 2 * 1024 * 1024;

} // namespace

void* AllocatePixelMemory(std::size_t bytes)
{
    void* memory = nullptr;
    if (bytes >= kHugePage) {
        // Whole huge pages, so that no page of the surface is an ordinary one.
        const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        memory = std::aligned_alloc(kHugePage, rounded);
        if (memory)
            ::madvise(memory, rounded, MADV_HUGEPAGE); // a hint: without huge pages it is memory as usual
    } else {
        memory = std::malloc(bytes == 0 ? 1 : bytes);
    }
    if (!memory)
        throw std::bad_alloc();
    return memory;
}

void FreePixelMemory(void* memory) { std::free(memory); }

} // namespace zx::display
