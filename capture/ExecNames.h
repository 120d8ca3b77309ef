#pragma once
// Names that follow execve. A process that replaces its image keeps its id,
// so a name table filled before the exec would name every later call after
// the old image. The driver notices each successful exec with the new
// image's command name and the exec's time: the calls after that time carry
// it. The exec's own call is the old image's. Without a notice (a driver
// that gives none, one dropped from a full ring) the process's next call
// proves the exec has returned, and its image name is looked up then: a
// failed exec finds the same name, a successful one the new.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "capture/ServiceNameTables.h"
#include "driver/DriverBuffers.h"

// The call numbers whose function replaces the image (execve, execveat), by
// their names in the service tables: the numbering differs between kernels
// and architectures, the names do not.
std::set<WORD> ExecCallNumbers(const ServiceAddressTable& serviceAddresses, const FunctionNameTable& functionNames);

class ExecNameFollower {
public:
    // The image name a process has now; nothing when it can't be read (it
    // has ended, say).
    using ImageNameLookup = std::function<std::optional<std::string>(DWORD processId)>;

    ExecNameFollower(std::set<WORD> execCallNumbers, ImageNameLookup lookUp);

    // The driver's notices, read after the events they may follow.
    void AddNotices(std::span<const ExecNoticeRecord> notices);

    // Called for every record in order: the name of the record's process
    // after its exec, or nullptr while it has not exec'd in this capture
    // (the caller's own table names it then).
    const std::string* NameOf(const EventRecord& record);

private:
    void ApplyNoticesUpTo(ULONGLONG time);
    std::string NameFromNotice(const ExecNoticeRecord& notice);

    std::set<WORD> m_execCallNumbers;
    std::multimap<ULONGLONG, ExecNoticeRecord> m_notices; // by time
    ImageNameLookup m_lookUp;
    std::unordered_set<WORD> m_execPending;
    std::unordered_map<WORD, std::string> m_names;
};
