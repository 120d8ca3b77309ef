#pragma once
// The cell texts of every row of one list. A row's cells lie in one small
// block of a CellArena: a cell count, then per cell either its characters
// or the number of its shape in a TextPool followed by the numbers that
// fill the shape's holes. Trace cells come from small sets of names and
// number layouts, so a six-cell trace row takes about twenty bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/comctl32/CellArena.h"
#include "platform/comctl32/TextPool.h"

namespace zx::comctl32 {

class RowTextStore {
public:
    using Row = CellArena::Handle; // 0: a row without texts
    static constexpr int kMaxCells = 255;

    std::string get(Row row, int cell) const;
    // The same text into `out`, whose capacity is reused: reading cell
    // after cell allocates nothing.
    void get(Row row, int cell, std::string& out) const;
    // The same text into a caller's buffer of `capacity` characters,
    // terminator included, cut to fit; returns the characters copied.
    int copy(Row row, int cell, char* buffer, int capacity) const;
    // False (and nothing changed) for a cell outside 0..kMaxCells-1.
    bool set(Row& row, int cell, std::string_view text);
    int cellCount(Row row) const;
    void release(Row& row);
    // Bytes of the row's block (0 when it has none).
    size_t blockSize(Row row) const;
    // Forgets every row and gives their memory back.
    void clear();
    size_t bytesHeld() const { return m_arena.bytesHeld() + m_pool.bytesHeld(); }

private:
    // Valid until the next call.
    const std::string& encode(int cell, std::string_view text);
    const unsigned char* skipCell(const unsigned char* p) const;
    // The start of a cell that exists.
    const unsigned char* findCell(Row row, int cell) const;
    void appendCell(const unsigned char* p, std::string& out) const;
    // copy() of a cell that exists and starts at `start`, into `room`
    // characters and a terminator; the read position moves past it.
    size_t copyCell(int cell, const unsigned char* start, char* buffer, size_t room) const;

    CellArena m_arena;
    TextPool m_pool;
    // Kept between calls so that setting a cell allocates nothing.
    std::string m_encoded, m_shape, m_numbers;
    // The last text of each of the first columns, encoded, and its shape:
    // names and numbers' layouts repeat from one row to the next, so most
    // cells are encoded by a comparison instead of a lookup.
    struct LastOfColumn {
        std::string text, encoded, shape;
        std::uint32_t shapeId = 0;
        bool valid = false;
    };
    static constexpr int kRememberedColumns = 8;
    LastOfColumn m_last[kRememberedColumns];
    // The cell read last: a row read cell after cell walks its block once.
    // Any change of a block forgets it (a freed block may come back as
    // another row's). Reads, like changes, come from one thread.
    struct ReadPosition {
        Row row = 0;
        int cell = 0;
        int cells = 0; // the row's
        const unsigned char* at = nullptr;
    };
    mutable ReadPosition m_lastRead;
};

} // namespace zx::comctl32
