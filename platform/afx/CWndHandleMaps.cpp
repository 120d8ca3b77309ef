// The handle maps: the permanent object of each window (one per window, any
// thread may look it up) and this thread's temporary objects for windows
// without one.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/afx/CDC.h"
#include "platform/afx/CImageList.h"
#include "platform/afx/CWnd.h"
#include "platform/user32/extensions.h"

namespace {

struct PermanentMap {
    std::mutex lock;
    std::unordered_map<HWND, CWnd*> objects;
    // Counts the changes of `objects`, so that a thread's last answer can be
    // reused without the lock while nothing changed.
    std::atomic<std::uint64_t> generation{0};
};
PermanentMap& Permanent()
{
    static PermanentMap map;
    return map;
}

// This thread's last permanent look-up: every message of a window asks for
// its object, mostly the same one many times in a row.
struct LastPermanent {
    HWND hWnd = nullptr;
    CWnd* object = nullptr;
    std::uint64_t generation = ~std::uint64_t{0};
};
thread_local LastPermanent t_lastPermanent;

// Temporary objects for windows without one, per thread, freed at idle.
thread_local std::unordered_map<HWND, std::unique_ptr<CWnd>> t_temporaries;

} // namespace

CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    if (hWnd == nullptr)
        return nullptr;
    PermanentMap& map = Permanent();
    // Read before the look-up: a change meanwhile leaves this answer stale,
    // and the next call looks again.
    const std::uint64_t generation = map.generation.load(std::memory_order_acquire);
    if (t_lastPermanent.hWnd == hWnd && t_lastPermanent.generation == generation)
        return t_lastPermanent.object;
    CWnd* object = nullptr;
    {
        std::lock_guard guard(map.lock);
        auto it = map.objects.find(hWnd);
        if (it != map.objects.end())
            object = it->second;
    }
    t_lastPermanent = {hWnd, object, generation};
    return object;
}

CWnd* CWnd::FromHandle(HWND hWnd)
{
    if (hWnd == nullptr)
        return nullptr;
    if (CWnd* permanent = FromHandlePermanent(hWnd))
        return permanent;
    auto& slot = t_temporaries[hWnd];
    if (!slot) {
        slot = std::make_unique<CWnd>();
        slot->m_hWnd = hWnd;
    }
    return slot.get();
}

void AfxDeleteTempMaps()
{
    t_temporaries.clear();
    zx::afx::DeleteTemporaryDCs();
    zx::afx::DeleteTemporaryImageLists();
}

BOOL CWnd::Attach(HWND hWnd)
{
    if (hWnd == nullptr || m_hWnd != nullptr)
        return FALSE;
    {
        PermanentMap& map = Permanent();
        std::lock_guard guard(map.lock);
        if (!map.objects.emplace(hWnd, this).second)
            return FALSE;
        map.generation.fetch_add(1, std::memory_order_release);
    }
    m_hWnd = hWnd;
    m_pWindowObject = this;
    t_temporaries.erase(hWnd);
    OnHandleChanged();
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND hWnd = m_hWnd;
    if (hWnd != nullptr && m_pWindowObject == this)
        zx::user32::SetFrontProcedure(hWnd, {});
    if (hWnd != nullptr) {
        PermanentMap& map = Permanent();
        std::lock_guard guard(map.lock);
        auto it = map.objects.find(hWnd);
        if (it != map.objects.end() && it->second == this) {
            map.objects.erase(it);
            map.generation.fetch_add(1, std::memory_order_release);
        }
    }
    m_hWnd = nullptr;
    m_pWindowObject = nullptr;
    OnHandleChanged();
    return hWnd;
}
