/*
 * Fetches a capture's statistics through the given device call and words them for display, with
 * kernel and queue losses added into one figure.
 */
#include "trace/CaptureHealth.h"

#include <array>
#include <string>

#include "driver/ZavexIoctl.h"

CString WithThousandsSeparators(ULONGLONG value)
{
    const std::string digits = std::to_string(value);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma falls where a multiple of three digits remains: 1234567 gets them at i = 1 (6
        // left) and i = 4 (3 left).
        if (i != 0 && (digits.size() - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return CString(grouped.c_str());
}

CString CaptureHealthText(const CaptureStatistics& statistics)
{
    CString text;
    const ULONGLONG lost = statistics.lostInKernel + statistics.droppedFromQueue;
    if (lost != 0)
        text = CString(statistics.capturing ? "lost " : "capture lost ") + WithThousandsSeparators(lost);
    if (statistics.capturing && statistics.oldestWaitingMs > kBehindAfterMs) {
        CString behind;
        // Tenths are cut, not rounded: 2190 ms gives 2.1.
        behind.Format("%u.%u s behind", statistics.oldestWaitingMs / 1000, statistics.oldestWaitingMs % 1000 / 100);
        text = text.IsEmpty() ? behind : text + "; " + behind;
    }
    return text;
}

std::optional<CaptureStatistics> ReadCaptureStatistics(HANDLE device, DeviceCall call)
{
    std::array<BYTE, kCaptureStatisticsSize> reply{};
    DWORD returned = 0;
    if (!call(device, IOCTL_ZAVEX_GET_CAPTURE_STATISTICS, nullptr, 0, reply.data(), static_cast<DWORD>(reply.size()),
              &returned, nullptr))
        return std::nullopt;
    // The cap keeps first() within the array whatever count comes back; bytes beyond that count
    // are not decoded.
    return DecodeCaptureStatistics(std::span<const BYTE>(reply).first(std::min<std::size_t>(returned, reply.size())));
}
