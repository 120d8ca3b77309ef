/*
 * Packs the cell texts into a byte block with no offsets, so finding a cell means walking the
 * lengths from the front. Set doesn't edit in place: it measures a new block, fills it and then
 * swaps it in, which leaves a view obtained earlier from Get dangling.
 */
#include "platform/comctl32/RowTexts.h"

#include <cstring>

namespace zx::comctl32 {
namespace {

// Must agree with PutLength byte for byte, because Set sizes the block with it: 127 takes one
// byte, 128 takes two.
size_t LengthBytes(size_t length) {
    size_t n = 1;
    while (length >= 0x80) {
        length >>= 7;
        ++n;
    }
    return n;
}

// Low seven bits go first, and the top bit marks that more follow: 300 becomes 0xAC 0x02.
unsigned char* PutLength(unsigned char* out, size_t length) {
    while (length >= 0x80) {
        *out++ = static_cast<unsigned char>(length | 0x80);
        length >>= 7;
    }
    *out++ = static_cast<unsigned char>(length);
    return out;
}

const unsigned char* GetLength(const unsigned char* in, size_t& length) {
    length = 0;
    for (int shift = 0;; shift += 7) {
        unsigned char byte = *in++;
        length |= static_cast<size_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) return in;
    }
}

}  // namespace

int RowTexts::CellCount() const { return m_block ? m_block[0] : 0; }

std::string_view RowTexts::Get(int cell) const {
    if (cell < 0 || cell >= CellCount()) return {};
    const unsigned char* p = m_block.get() + 1;
    size_t length = 0;
    for (int i = 0;; ++i) {
        p = GetLength(p, length);
        if (i == cell) return {reinterpret_cast<const char*>(p), length};
        p += length;
    }
}

size_t RowTexts::BlockSize() const {
    if (!m_block) return 0;
    const unsigned char* p = m_block.get() + 1;
    for (int i = 0, n = CellCount(); i < n; ++i) {
        size_t length = 0;
        p = GetLength(p, length);
        p += length;
    }
    return static_cast<size_t>(p - m_block.get());
}

bool RowTexts::Set(int cell, std::string_view text) {
    if (cell < 0 || cell >= kMaxCells) return false;
    const int oldCount = CellCount();
    if (cell >= oldCount && text.empty()) return true;  // absent cells are empty already
    // Writing cell 4 of a two-cell row makes five cells; cells 2 and 3 are stored with length 0.
    const int newCount = cell >= oldCount ? cell + 1 : oldCount;

    // Two passes over the old block: size, then copy. `text` may point into
    // the old block, which stays alive until the new one replaces it.
    size_t size = 1 + LengthBytes(text.size()) + text.size();
    const unsigned char* scan = m_block ? m_block.get() + 1 : nullptr;
    for (int i = 0; i < newCount; ++i) {
        size_t length = 0;
        if (i < oldCount) {
            scan = GetLength(scan, length);
            scan += length;
        }
        // The replaced cell's new text is already in the starting size, so its old length must not
        // count.
        if (i != cell) size += LengthBytes(length) + length;
    }
    auto block = std::make_unique_for_overwrite<unsigned char[]>(size);
    // Fits the byte because cell is below kMaxCells, which keeps newCount at 255 or less.
    block[0] = static_cast<unsigned char>(newCount);
    unsigned char* out = block.get() + 1;
    const unsigned char* in = m_block ? m_block.get() + 1 : nullptr;
    for (int i = 0; i < newCount; ++i) {
        std::string_view old;
        if (i < oldCount) {
            size_t length = 0;
            in = GetLength(in, length);
            old = {reinterpret_cast<const char*>(in), length};
            in += length;
        }
        const std::string_view value = i == cell ? text : old;
        out = PutLength(out, value.size());
        // An empty view may have a null data pointer, which memcpy must not be given.
        if (!value.empty()) std::memcpy(out, value.data(), value.size());
        out += value.size();
    }
    m_block = std::move(block);
    return true;
}

}  // namespace zx::comctl32
