#pragma once
// The texts of one list row in one heap block: a cell count, then for each
// cell its length (7 bits a byte) and its characters. Six short trace cells
// take well under a hundred bytes this way; an empty row takes none.
#include <cstddef>
#include <memory>
#include <string_view>

namespace zx::comctl32 {

class RowTexts {
public:
    static constexpr int kMaxCells = 255;

    std::string_view Get(int cell) const;
    // False (and nothing changed) for a cell outside 0..kMaxCells-1.
    bool Set(int cell, std::string_view text);
    int CellCount() const;
    // Bytes of the heap block (0 when there is none).
    size_t BlockSize() const;

private:
    std::unique_ptr<unsigned char[]> m_block;
};

}  // namespace zx::comctl32
