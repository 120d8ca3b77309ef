/*
 * Finds the handler entry for a message by walking a class's map and then those of its bases, and
 * remembers answers per thread. LookUpMessageEntry probes a single slot; a miss runs the full
 * search and overwrites it. Answers are never invalidated, so maps must not change once used.
 */
#include "platform/afx/MessageEntryCache.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace zx::afx {
namespace {

struct CachedAnswer {
    const AFX_MSGMAP* map = nullptr; // null: an empty slot
    UINT nMessage = 0;
    UINT nCode = 0;
    UINT nID = 0;
    // Null is remembered too: it records that the maps have no entry, which spares repeating the
    // full walk.
    const AFX_MSGMAP_ENTRY* entry = nullptr;
};

// Direct-mapped: a key has one slot, and a colliding key replaces it.
constexpr std::size_t kSlots = 256;
thread_local std::array<CachedAnswer, kSlots> t_answers;

std::size_t SlotOf(const AFX_MSGMAP* map, UINT nMessage, UINT nCode, UINT nID)
{
    std::uint64_t h = reinterpret_cast<std::uintptr_t>(map) >> 4;
    h ^= nMessage * 0x9E3779B1ull;
    h ^= nCode * 0x85EBCA77ull;
    h ^= nID * 0xC2B2AE3Dull;
    // Folds higher bits into the low eight, the only ones that choose the slot.
    h ^= h >> 17;
    return static_cast<std::size_t>(h) & (kSlots - 1);
}

// Out of line, so that a hit (nearly every message) is a probe and a return.
[[gnu::noinline]] const AFX_MSGMAP_ENTRY* SearchAndRemember(CachedAnswer& slot, const AFX_MSGMAP* map, UINT nMessage,
                                                            UINT nCode, UINT nID)
{
    slot = {map, nMessage, nCode, nID, SearchMessageMaps(map, nMessage, nCode, nID)};
    return slot.entry;
}

} // namespace

const AFX_MSGMAP_ENTRY* SearchMessageMaps(const AFX_MSGMAP* map, UINT nMessage, UINT nCode, UINT nID)
{
    for (; map != nullptr; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        // A zero nMessage ends each table. Derived maps come first, so their entries win over a
        // base's.
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nMessage != 0; ++e) {
            if (e->nMessage == nMessage && e->nCode == nCode && nID >= e->nID && nID <= e->nLastID)
                return e;
        }
    }
    return nullptr;
}

const AFX_MSGMAP_ENTRY* LookUpMessageEntry(const AFX_MSGMAP* map, UINT nMessage, UINT nCode, UINT nID)
{
    if (map == nullptr)
        return nullptr;
    CachedAnswer& slot = t_answers[SlotOf(map, nMessage, nCode, nID)];
    if (slot.map == map && slot.nMessage == nMessage && slot.nCode == nCode && slot.nID == nID)
        return slot.entry;
    return SearchAndRemember(slot, map, nMessage, nCode, nID);
}

} // namespace zx::afx
