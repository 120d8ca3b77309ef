/*
 * Keeps one share mode per peer in m_open and answers each question from that map.
 */
#include "platform/iomgr/DeviceAccess.h"

#include <algorithm>

#include "platform/kernel32/WinError.h"

namespace zx::iomgr {

DWORD DeviceAccess::open(Peer peer, DWORD shareMode)
{
    if (m_open.contains(peer))
        return ERROR_INVALID_DATA;
    const bool exclusive = shareMode == 0;
    // Modes 1 and 3 coexist; 0 clashes with either, whichever came first. With nothing open there
    // is no clash, so an exclusive open succeeds.
    const bool clash =
        std::any_of(m_open.begin(), m_open.end(), [&](const auto& held) { return exclusive || held.second == 0; });
    if (clash)
        return ERROR_SHARING_VIOLATION;
    m_open.emplace(peer, shareMode);
    return ERROR_SUCCESS;
}

DWORD DeviceAccess::control(Peer peer) const { return m_open.contains(peer) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE; }

DWORD DeviceAccess::stop(Peer) const { return m_open.empty() ? ERROR_SUCCESS : ERROR_SERVICE_CANNOT_ACCEPT_CTRL; }

// False for a peer that held nothing, even when no handle is open, so releasing twice reports the
// last handle once.
bool DeviceAccess::release(Peer peer) { return m_open.erase(peer) != 0 && m_open.empty(); }

} // namespace zx::iomgr
