/*
 * Packs the cell texts of a row into one arena block: a count byte, then for each cell a varint
 * tag followed by raw characters or by the numbers that fill a shared shape. Writing encodes one
 * cell, builds a new block around it and releases the old one. Reading walks the tags from the
 * block's start or from the remembered read position. That position points into a block, so set,
 * release and clear reset it; the per-column memory holds shape numbers from the pool, so it is
 * reset together with the pool.
 */
#include "platform/comctl32/RowTextStore.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "platform/kernel32/ShortCopy.h"

namespace zx::comctl32 {
namespace {

// Digit runs longer than this, or with a leading zero, stay characters.
constexpr size_t kMaxNumberDigits = 18;
// Texts longer than this are not looked at for numbers.
constexpr size_t kMaxShapedText = 256;

// Seven bits go into each byte, lowest first, and a set high bit says that more follow: 300
// becomes 0xAC 0x02. The cast to char drops the bits above the byte.
void PutVarint(std::string& out, std::uint64_t value)
{
    while (value >= 0x80) {
        out.push_back(static_cast<char>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
}

// Returns the byte after the number. The input must be a complete number from PutVarint, because
// only a byte below 0x80 ends the loop.
const unsigned char* GetVarint(const unsigned char* in, std::uint64_t& value)
{
    if (*in < 0x80) [[likely]] { // tags and most numbers of a cell
        value = *in;
        return in + 1;
    }
    value = 0;
    for (int shift = 0;; shift += 7) {
        const unsigned char byte = *in++;
        value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0)
            return in;
    }
}

// Characters into a buffer of a fixed size, the rest dropped.
class BoundedCopy {
public:
    BoundedCopy(char* buffer, size_t size) : m_buffer(buffer), m_size(size) {}
    // Only with room left.
    void push(char c) { m_buffer[m_used++] = c; }
    size_t room() const { return m_size - m_used; }
    size_t copied() const { return m_used; }

private:
    char* m_buffer;
    size_t m_size;
    size_t m_used = 0;
};

// The most digits a cell's number takes (an unsigned 64-bit one).
constexpr size_t kMaxDecimalDigits = 20;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Cell tags: 0 empty; odd: 2 * length + 1, the characters follow;
// even: 2 * (shape + 1), the shape's numbers follow.
constexpr std::uint64_t RawTag(size_t length) { return 2 * static_cast<std::uint64_t>(length) + 1; }
// Adding one keeps tag 0 free for the empty cell: shape 0 gets tag 2, and readers undo this with
// tag / 2 - 1. The widening comes first, so the largest shape number does not wrap.
constexpr std::uint64_t ShapeTag(std::uint32_t shape) { return 2 * (static_cast<std::uint64_t>(shape) + 1); }

// The two digits of n start at offset 2 * n, so 42 is found at 84.
constexpr char kDigitPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                               "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                               "8081828384858687888990919293949596979899";

// The decimal digits of `value` at `out`; returns their end. Inline: a
// trace row's numbers are short, and a call costs more than their digits.
[[gnu::always_inline]] inline size_t DecimalLength(std::uint64_t value)
{
    // Each turn settles up to four digits before dividing: 12345 fails all four tests, becomes 1
    // with length 5, and 5 is returned.
    for (size_t length = 1;; length += 4, value /= 10000) {
        if (value < 10)
            return length;
        if (value < 100)
            return length + 1;
        if (value < 1000)
            return length + 2;
        if (value < 10000)
            return length + 3;
    }
}

// Writes backwards from the end that DecimalLength gives, two digits at a time: 12345 puts down
// "45", then "23", then "1". No terminator is written, and `out` needs room for up to
// kMaxDecimalDigits characters.
[[gnu::always_inline]] inline char* PutDecimal(char* out, std::uint64_t value)
{
    const size_t digits = DecimalLength(value);
    char* p = out + digits;
    for (; value >= 100; value /= 100) {
        p -= 2;
        std::memcpy(p, kDigitPairs + 2 * (value % 100), 2);
    }
    // One or two digits are left here. Zero skips the loop and still gets its "0".
    if (value >= 10)
        std::memcpy(p - 2, kDigitPairs + 2 * value, 2);
    else
        p[-1] = static_cast<char>('0' + value);
    return out + digits;
}

static_assert(TextPool::kMaxLength <= zx::kernel32::kShortCopyLimit, "a run is a short copy");

struct Filled {
    char* out;                    // the end of the characters written
    const unsigned char* cellEnd; // past the shape's last number
};

// A shape with its holes filled from the numbers at `numbers`, into room
// known to be enough: run, number, run, ..., run.
[[gnu::always_inline]] inline Filled FillShape(const char* shape, const std::uint8_t* runs, int holes,
                                               const unsigned char* numbers, char* out)
{
    // There is one run more than there are holes, so the return sits between copying a run and
    // reading a number; after the last run no number is left to read.
    for (int i = 0;; ++i) {
        const size_t run = runs[i];
        zx::kernel32::CopyShort(out, shape, run); // a shape's runs are a few characters
        out += run;
        if (i == holes)
            return {out, numbers};
        // The extra one steps over the '\0' that marks the hole in the shape's text.
        shape += run + 1;
        std::uint64_t number = 0;
        numbers = GetVarint(numbers, number);
        out = PutDecimal(out, number);
    }
}

// A shape with its holes filled, character by character into `put`, which
// returns false once it takes no more: a shape's runs are a few characters,
// shorter than a call to find or copy them.
template <typename Put>
void ExpandShape(std::string_view shape, const unsigned char* numbers, Put put)
{
    // A '\0' in a shape always means a hole, which is why encode() keeps texts that contain one
    // out of the shapes.
    for (const char c : shape) {
        if (c != '\0') {
            if (!put(c))
                return;
            continue;
        }
        std::uint64_t number = 0;
        numbers = GetVarint(numbers, number);
        char digits[kMaxDecimalDigits];
        const char* const end = PutDecimal(digits, number);
        for (const char* d = digits; d != end; ++d)
            if (!put(*d))
                return;
    }
}

} // namespace

// Turns a text into the bytes of one cell. With shape number 3, "pid 42" is split into the shape
// "pid \0" and the number 42, and encoded as the tag 8 and the byte 42. The result lives in the
// column's memory or in m_encoded, so the next call may overwrite it. `cell` must not be negative:
// set() has checked that, and here only the upper bound is tested.
const std::string& RowTextStore::encode(int cell, std::string_view text)
{
    LastOfColumn* last = cell < kRememberedColumns ? &m_last[cell] : nullptr;
    // The same text as in this column's last call needs no work, as its encoded bytes are still
    // there.
    if (last && last->valid && last->text == text)
        return last->encoded;
    std::string& out = last ? last->encoded : m_encoded;
    out.clear();
    if (text.empty()) {
        PutVarint(out, 0);
        if (last) {
            last->text.clear();
            last->shape.clear();
            last->valid = true;
        }
        return out;
    }
    if (text.size() <= kMaxShapedText && text.find('\0') == std::string_view::npos) {
        std::string& shape = m_shape;
        std::string& numbers = m_numbers;
        shape.clear();
        numbers.clear();
        for (size_t i = 0; i < text.size();) {
            if (!IsDigit(text[i])) {
                const size_t end =
                    static_cast<size_t>(std::find_if(text.begin() + i, text.end(), IsDigit) - text.begin());
                shape.append(text.substr(i, end - i));
                i = end;
                continue;
            }
            size_t end = i;
            while (end < text.size() && IsDigit(text[end]))
                ++end;
            const std::string_view run = text.substr(i, end - i);
            // Eighteen digits fit in 64 bits, so from_chars cannot overflow. A leading zero would
            // be lost when the number is printed again: "007" would read back as "7". A single "0"
            // survives and may be a number.
            if (run.size() <= kMaxNumberDigits && (run.size() == 1 || run[0] != '0')) {
                std::uint64_t value = 0;
                std::from_chars(run.data(), run.data() + run.size(), value);
                shape.push_back('\0');
                PutVarint(numbers, value);
            } else {
                // The refused digits become part of the shape itself, so such a text shares its
                // shape only with texts that have the same digits there.
                shape.append(run);
            }
            i = end;
        }
        std::optional<std::uint32_t> id;
        // An empty remembered shape means that the column's last text was empty or stored raw, and
        // then shapeId does not belong to it.
        if (last && last->valid && last->shape == shape && !last->shape.empty()) {
            id = last->shapeId;
        } else {
            id = m_pool.intern(shape);
        }
        // When the pool gives no number, `out` is still empty and the text falls through to the
        // raw form below.
        if (id) {
            PutVarint(out, ShapeTag(*id));
            out += numbers;
            if (last) {
                last->text.assign(text);
                last->shape.assign(shape);
                last->shapeId = *id;
                last->valid = true;
            }
            return out;
        }
    }
    PutVarint(out, RawTag(text.size()));
    out.append(text);
    if (last) {
        last->text.assign(text);
        // Without this, a later text could match an older shape whose number was not refreshed
        // with this entry.
        last->shape.clear();
        last->valid = true;
    }
    return out;
}

// Returns the start of the next cell. A shape's cell does not store how many numbers follow, so
// the pool has to be asked; the pool must therefore still hold every shape that a block names.
const unsigned char* RowTextStore::skipCell(const unsigned char* p) const
{
    std::uint64_t tag = 0;
    p = GetVarint(p, tag);
    if (tag == 0)
        return p;
    if (tag & 1)
        return p + (tag >> 1);
    std::uint64_t number = 0;
    for (int i = 0, n = m_pool.holes(static_cast<std::uint32_t>(tag / 2 - 1)); i < n; ++i)
        p = GetVarint(p, number);
    return p;
}

void RowTextStore::appendCell(const unsigned char* p, std::string& out) const
{
    std::uint64_t tag = 0;
    p = GetVarint(p, tag);
    if (tag == 0)
        return;
    if (tag & 1) {
        out.append(reinterpret_cast<const char*>(p), tag >> 1);
        return;
    }
    ExpandShape(m_pool.text(static_cast<std::uint32_t>(tag / 2 - 1)), p, [&out](char c) {
        out.push_back(c);
        return true;
    });
}

// The count is a single byte at the block's start, which is what limits kMaxCells to 255.
int RowTextStore::cellCount(Row row) const { return row == 0 ? 0 : m_arena.data(row)[0]; }

std::string RowTextStore::get(Row row, int cell) const
{
    std::string text;
    get(row, cell, text);
    return text;
}

// Starts from the remembered position when it is in the same row and not past the wanted cell:
// from cell 2 to cell 4 takes two skips. Going back, or to another row, starts again after the
// count byte.
const unsigned char* RowTextStore::findCell(Row row, int cell) const
{
    const bool onward = m_lastRead.row == row && m_lastRead.cell <= cell;
    const unsigned char* p = onward ? m_lastRead.at : m_arena.data(row) + 1;
    for (int i = onward ? m_lastRead.cell : 0; i < cell; ++i)
        p = skipCell(p);
    // This is the start of the cell, not its end, so get() on the same cell again walks nothing.
    // Only copyCell() moves on to the next one.
    m_lastRead = {row, cell, m_arena.data(row)[0], p};
    return p;
}

void RowTextStore::get(Row row, int cell, std::string& out) const
{
    out.clear();
    // The text was cleared first, so a row or cell that does not exist reads as empty. Row 0 has
    // no cells and also ends here.
    if (cell < 0 || cell >= cellCount(row))
        return;
    appendCell(findCell(row, cell), out);
}

int RowTextStore::copy(Row row, int cell, char* buffer, int capacity) const
{
    if (buffer == nullptr || capacity <= 0)
        return 0;
    // One character is kept for the terminator; with a capacity of 1 only that is written.
    const size_t room = static_cast<size_t>(capacity - 1);
    // Reading on from the cell before costs no walk at all (forgotten, the
    // position has no cells).
    if (m_lastRead.row == row && m_lastRead.cell == cell && cell < m_lastRead.cells)
        return static_cast<int>(copyCell(cell, m_lastRead.at, buffer, room));
    if (row != 0 && cell >= 0 && cell < m_arena.data(row)[0])
        return static_cast<int>(copyCell(cell, findCell(row, cell), buffer, room));
    buffer[0] = '\0';
    return 0;
}

// Moves only the cell and address of the read position, so m_lastRead.row and its cell count must
// already be this row's. copy() sees to that, by comparing them or through findCell().
size_t RowTextStore::copyCell(int cell, const unsigned char* start, char* buffer, size_t room) const
{
    std::uint64_t tag = 0;
    const unsigned char* p = GetVarint(start, tag);
    // Where this cell ends is where the next one starts: a row read cell
    // after cell decodes each once.
    if (tag & 1) {
        const size_t length = tag >> 1;
        m_lastRead.cell = cell + 1;
        // The position moves by the full length, not by what fitted, so a short buffer does not
        // disturb the next cell's read.
        m_lastRead.at = p + length;
        const size_t n = std::min(length, room);
        std::memcpy(buffer, p, n);
        buffer[n] = '\0';
        return n;
    }
    if (tag == 0) {
        m_lastRead.cell = cell + 1;
        m_lastRead.at = p;
        buffer[0] = '\0';
        return 0;
    }
    const auto shape = static_cast<std::uint32_t>(tag / 2 - 1);
    const std::string_view text = m_pool.text(shape);
    const int holes = m_pool.holes(shape);
    // Takes every number at its longest: a shape of 5 characters with one hole needs room for 25.
    // With that much room FillShape can write without checking; otherwise the bounded path below
    // is taken, even if the real text would have fitted.
    if (text.size() + static_cast<size_t>(holes) * kMaxDecimalDigits <= room) {
        const Filled filled = FillShape(text.data(), m_pool.runs(shape), holes, p, buffer);
        m_lastRead.cell = cell + 1;
        m_lastRead.at = filled.cellEnd;
        *filled.out = '\0';
        return static_cast<size_t>(filled.out - buffer);
    }
    // The read position stays at this cell's start, because expansion may stop before the last
    // number and the end is then unknown. Reading the next cell skips over this one in findCell().
    BoundedCopy out{buffer, room};
    ExpandShape(text, p, [&out](char c) {
        if (out.room() == 0)
            return false;
        out.push(c);
        return true;
    });
    buffer[out.copied()] = '\0';
    return out.copied();
}

// The size is not stored, so the whole block is walked. This has to happen while the pool still
// knows the block's shapes.
size_t RowTextStore::blockSize(Row row) const
{
    if (row == 0)
        return 0;
    const unsigned char* start = m_arena.data(row);
    const unsigned char* p = start + 1;
    for (int i = 0, n = start[0]; i < n; ++i)
        p = skipCell(p);
    return static_cast<size_t>(p - start);
}

// A block is never changed in place: a new one is built, the old one released, and `row` gets the
// new handle, so copies of the old handle are void. Setting cell 4 in a row of two cells adds a
// gap of two empty cells and makes the count 5. Emptying an existing cell leaves the count as it
// is.
bool RowTextStore::set(Row& row, int cell, std::string_view text)
{
    if (cell < 0 || cell >= kMaxCells)
        return false;
    const int oldCount = cellCount(row);
    if (cell >= oldCount && text.empty())
        return true; // absent cells are empty already
    const std::string& encoded = encode(cell, text);

    // The old block as [header][before][cell][after], in one walk; a cell
    // past the end is reached through empty cells.
    size_t before = 0, after = 0, gap = 0, oldSize = 0;
    if (row != 0) {
        const unsigned char* start = m_arena.data(row);
        const unsigned char* p = start + 1;
        const unsigned char* cellEnd = nullptr;
        for (int i = 0; i < oldCount; ++i) {
            if (i == cell)
                before = static_cast<size_t>(p - start) - 1;
            p = skipCell(p);
            if (i == cell)
                cellEnd = p;
        }
        oldSize = static_cast<size_t>(p - start);
        if (cell < oldCount) {
            after = static_cast<size_t>(p - cellEnd);
        } else {
            before = oldSize - 1;
        }
    }
    if (cell >= oldCount)
        gap = static_cast<size_t>(cell - oldCount);
    const size_t size = 1 + before + gap + encoded.size() + after;

    const Row fresh = m_arena.allocate(size);
    unsigned char* out = m_arena.data(fresh);
    out[0] = static_cast<unsigned char>(cell >= oldCount ? cell + 1 : oldCount);
    if (row != 0) {
        const unsigned char* in = m_arena.data(row);
        std::memcpy(out + 1, in + 1, before);
        std::memcpy(out + 1 + before + gap + encoded.size(), in + oldSize - after, after);
    }
    // A zero byte is the tag of an empty cell, so the gap needs one byte for each cell skipped.
    std::memset(out + 1 + before, 0, gap);
    std::memcpy(out + 1 + before + gap, encoded.data(), encoded.size());
    // Released only after its cells have been copied. A row without a block passes handle 0 and
    // size 0.
    m_arena.release(row, oldSize);
    row = fresh;
    m_lastRead = {};
    return true;
}

// The size is worked out before the block goes, and the caller's handle becomes 0, which reads as
// a row without texts.
void RowTextStore::release(Row& row)
{
    m_arena.release(row, blockSize(row));
    row = 0;
    m_lastRead = {};
}

// Handles that callers still hold are not reset here and must not be used afterwards.
void RowTextStore::clear()
{
    m_arena.clear();
    m_pool.clear(); // the shapes' numbers are void now
    m_lastRead = {};
    // A remembered text would otherwise hand out a tag for a shape the pool has dropped.
    for (LastOfColumn& last : m_last)
        last = LastOfColumn{};
}

} // namespace zx::comctl32
