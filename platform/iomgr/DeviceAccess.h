#pragma once
// The device's rules, apart from any transport: who holds a handle and with
// what share mode, whether a request may be served, whether a stop may be
// accepted. Share mode 0 makes an open exclusive; a stop is refused while
// any handle is open, so a second instance's shutdown never pulls the
// device from under the first one's capture.
#include <cstdint>
#include <unordered_map>

#include "platform/kernel32/WinTypes.h"

namespace zx::iomgr {

class DeviceAccess {
public:
    using Peer = std::uint64_t;

    // ERROR_SUCCESS; ERROR_INVALID_DATA when this peer holds a handle
    // already; ERROR_SHARING_VIOLATION when the share modes clash.
    DWORD open(Peer peer, DWORD shareMode);
    // ERROR_SUCCESS when the peer holds a handle, else ERROR_INVALID_HANDLE.
    DWORD control(Peer peer) const;
    // ERROR_SUCCESS while no handle is open (the asker's included), else
    // ERROR_SERVICE_CANNOT_ACCEPT_CTRL.
    DWORD stop(Peer peer) const;
    // The peer's handle goes, by close or by the peer's end. True when it
    // was the last handle open: the device's holders have all gone.
    bool release(Peer peer);

    bool anyOpen() const { return !m_open.empty(); }

private:
    std::unordered_map<Peer, DWORD> m_open; // share mode of each open handle
};

} // namespace zx::iomgr
