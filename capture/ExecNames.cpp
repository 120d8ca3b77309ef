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

const std::string* ExecNameFollower::NameOf(const EventRecord& record)
{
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
