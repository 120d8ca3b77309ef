#pragma once
// Memory for pixels. A surface the size of a window is megabytes that every
// frame writes over more than once; in pages of 4 KiB its rows cross a page
// every few hundred pixels, and on a virtual machine each page missed costs
// a walk of two tables, more than the writing. Such a surface lies in huge
// pages where the system grants them; small ones are allocated as usual.
#include <cstddef>
#include <new>

namespace zx::display {

void* AllocatePixelMemory(std::size_t bytes);
void FreePixelMemory(void* memory);

template <class T>
struct PixelAllocator {
    using value_type = T;
    PixelAllocator() = default;
    template <class U>
    PixelAllocator(const PixelAllocator<U>&)
    {
    }
    T* allocate(std::size_t n)
    {
        if (n > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(AllocatePixelMemory(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t) { FreePixelMemory(p); }
    template <class U>
    friend bool operator==(const PixelAllocator&, const PixelAllocator<U>&)
    {
        return true;
    }
};

} // namespace zx::display
