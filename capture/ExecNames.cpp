#include "capture/ExecNames.h"

#include <string_view>

namespace {

bool ReplacesImage(std::string_view functionName)
{
    return functionName.ends_with("sys_execve") || functionName.ends_with("sys_execveat");
}

} // namespace

std::set<WORD> ExecCallNumbers(const ServiceAddressTable& serviceAddresses, const FunctionNameTable& functionNames)
{
    std::set<WORD> numbers;
    for (const auto& [callNumber, address] : serviceAddresses) {
        auto name = functionNames.find(address);
        if (address != 0 && name != functionNames.end() && ReplacesImage(name->second))
            numbers.insert(callNumber);
    }
    return numbers;
}

ExecNameFollower::ExecNameFollower(std::set<WORD> execCallNumbers, ImageNameLookup lookUp)
    : m_execCallNumbers(std::move(execCallNumbers)), m_lookUp(std::move(lookUp))
{
}

void ExecNameFollower::AddNotices(std::span<const ExecNoticeRecord> notices)
{
    for (const ExecNoticeRecord& notice : notices)
        m_notices.emplace(notice.timeStamp, notice);
}

// The kernel keeps 15 characters of a command name: a name that long may be
// cut, and the image's own name, when it can still be read and begins with
// it, is the whole of it.
std::string ExecNameFollower::NameFromNotice(const ExecNoticeRecord& notice)
{
    constexpr std::size_t kCommandNameRoom = 15;
    if (notice.commandName.size() >= kCommandNameRoom) {
        if (std::optional<std::string> image = m_lookUp(notice.processId);
            image && image->starts_with(notice.commandName))
            return *image;
    }
    return notice.commandName;
}

void ExecNameFollower::ApplyNoticesUpTo(ULONGLONG time)
{
    while (!m_notices.empty() && m_notices.begin()->first <= time) {
        const ExecNoticeRecord& notice = m_notices.begin()->second;
        m_names[notice.processId] = NameFromNotice(notice);
        m_execPending.erase(notice.processId);
        m_notices.erase(m_notices.begin());
    }
}

const std::string* ExecNameFollower::NameOf(const EventRecord& record)
{
    ApplyNoticesUpTo(record.timeStamp);
    if (m_execPending.erase(record.processId) != 0) {
        if (std::optional<std::string> name = m_lookUp(record.processId))
            m_names[record.processId] = std::move(*name);
    }
    auto known = m_names.find(record.processId);
    const std::string* name = known == m_names.end() ? nullptr : &known->second;
    if (m_execCallNumbers.contains(record.callNumber))
        m_execPending.insert(record.processId);
    return name;
}
