#include "TraceSession.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <thread>
#include <unordered_map>
#include <vector>

#include "CallSummary.h"
#include "OutputFile.h"
#include "OutputLines.h"
#include "StopSignals.h"
#include "TracedCommand.h"
#include "capture/DriverGone.h"
#include "capture/DriverRequests.h"
#include "capture/DriverService.h"
#include "capture/ExecNames.h"
#include "capture/ProcessImages.h"
#include "capture/ServiceNames.h"
#include "capture/TraceCells.h"
#include "platform/kernel32/ErrorTexts.h"

namespace {

using Clock = std::chrono::steady_clock;

// The largest batch the driver's 16-bit count describes.
constexpr std::size_t kBatchBytes = kEventBatchHeaderSize + 0xFFFF * kEventRecordSize;
// About a second of a process calling flat out (some 4 million calls a
// second here): room for the pauses of a loaded machine, where the live
// view's 49,960 would overflow in milliseconds. 24 bytes each in the driver.
constexpr DWORD kQueueCapacity = 4 * 1024 * 1024;
// The driver keeps at most 4096 exec notices.
constexpr std::size_t kNoticeBytes = kEventBatchHeaderSize + 4096 * kExecNoticeRecordSize;
// The driver moves calls from the kernel into its queue every 5 ms.
constexpr auto kIdlePause = std::chrono::milliseconds(2);
// How often the processes of -n are looked for, and those of -p for life.
constexpr auto kRescanEvery = std::chrono::milliseconds(250);

std::string TextOf(DWORD code)
{
    std::string text(zx::kernel32::ErrorText(code));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text + " (errorcode = " + std::to_string(code) + ")";
}

void Complain(const std::string& text) { std::fprintf(stderr, "zavex-trace: %s\n", text.c_str()); }

// What the kernel names a program an exec of path starts: its file name.
std::string ImageOfProgram(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// Names, formats and counts each call as it comes.
class CallWriter {
public:
    CallWriter(const TraceOptions& options, const ServiceAddressTable& serviceAddresses,
               const FunctionNameTable& functionNames, OutputFile& output, ExecNameFollower::ImageNameLookup lookUp)
        : m_options(options),
          m_serviceAddresses(serviceAddresses),
          m_functionNames(functionNames),
          m_output(output),
          m_lookUp(lookUp),
          m_execNames(ExecCallNumbers(serviceAddresses, functionNames), std::move(lookUp))
    {
    }

    void Name(WORD processId, std::string name) { m_imageNames[processId] = std::move(name); }
    void AddExecNotices(std::span<const ExecNoticeRecord> notices) { m_execNames.AddNotices(notices); }
    void NameIfGone(WORD processId, std::string name) { m_namesIfGone[processId] = std::move(name); }

    void Write(const EventRecord& record)
    {
        const std::string* execName = m_execNames.NameOf(record);
        const std::string& imageName = execName ? *execName : ImageNameOf(record.processId);
        if (m_options.summary) {
            m_summary.Count(record.callNumber);
        } else if (m_options.format == OutputFormat::Json) {
            AppendJsonLine(m_output.Buffer(), m_rowIndex, record, imageName,
                           FunctionNameOf(record.callNumber, m_serviceAddresses, m_functionNames));
        } else {
            FillTraceRow(m_row, m_rowIndex, record, imageName, m_serviceAddresses, m_functionNames);
            AppendSavedLine(m_output.Buffer(), m_row);
        }
        ++m_rowIndex;
    }

    const CallSummary& Summary() const { return m_summary; }

    // Every process that made a call so far (children followed in the
    // kernel among them).
    std::vector<WORD> ProcessesMet() const
    {
        std::vector<WORD> ids;
        for (const auto& [processId, name] : m_imageNames)
            ids.push_back(processId);
        return ids;
    }

private:
    // A process first met in the trace (a child, a late one) is named when
    // it is met, and keeps that name until it execs.
    const std::string& ImageNameOf(WORD processId)
    {
        auto known = m_imageNames.find(processId);
        if (known == m_imageNames.end()) {
            std::optional<std::string> name = m_lookUp(processId);
            if (!name) {
                auto before = m_namesIfGone.find(processId);
                name = before == m_namesIfGone.end() ? std::string() : before->second;
            }
            known = m_imageNames.emplace(processId, std::move(*name)).first;
        }
        return known->second;
    }

    const TraceOptions& m_options;
    const ServiceAddressTable& m_serviceAddresses;
    const FunctionNameTable& m_functionNames;
    OutputFile& m_output;
    ExecNameFollower::ImageNameLookup m_lookUp;
    ExecNameFollower m_execNames;
    std::unordered_map<WORD, std::string> m_imageNames;
    std::unordered_map<WORD, std::string> m_namesIfGone;
    CallSummary m_summary;
    TraceRow m_row;
    long long m_rowIndex = 0;
};

// The driver service of this run: its own instance, so a running window's
// capture is not disturbed, removed again on every path.
class OwnDriver {
public:
    OwnDriver() : m_serviceName("ZAVEX-TRACE-" + std::to_string(::getpid())) {}
    ~OwnDriver() { Remove(); }

    DWORD Install(const std::string& driverPath)
    {
        if (InstallDriver(m_serviceName.c_str(), driverPath.c_str(), &m_device))
            return ERROR_SUCCESS;
        m_device = nullptr;
        return GetLastError();
    }
    HANDLE Device() const { return m_device; }

    // The device goes first: the driver refuses to stop while it is open.
    void Remove()
    {
        if (m_removed)
            return;
        m_removed = true;
        if (m_device != nullptr)
            CloseHandle(m_device);
        m_device = nullptr;
        if (!UnloadDriver(m_serviceName.c_str()))
            Complain("can't remove the driver service " + m_serviceName + ": " + TextOf(GetLastError()));
    }

private:
    std::string m_serviceName;
    HANDLE m_device = nullptr;
    bool m_removed = false;
};

struct WatchSet {
    std::set<WORD> processIds;

    bool Add(DWORD processId) { return processId <= 0xFFFF && processIds.insert(static_cast<WORD>(processId)).second; }
    std::vector<WORD> List() const { return {processIds.begin(), processIds.end()}; }
};

// Adds every process named name; true when one was new.
bool AddNamedProcesses(const std::vector<std::string>& names, WatchSet& watch, CallWriter& writer)
{
    if (names.empty())
        return false;
    bool added = false;
    for (const ProcessImage& process : ListProcessImages()) {
        if (std::find(names.begin(), names.end(), process.imageName) == names.end())
            continue;
        if (process.processId == static_cast<DWORD>(::getpid()) || !watch.Add(process.processId))
            continue;
        writer.Name(static_cast<WORD>(process.processId), process.imageName);
        added = true;
    }
    return added;
}

bool AnyAlive(const std::vector<DWORD>& processIds)
{
    return std::any_of(processIds.begin(), processIds.end(), [](DWORD id) { return ReadImageName(id).has_value(); });
}

} // namespace

int RunTrace(const TraceOptions& options, const std::string& programDirectory)
{
    OutputFile output;
    if (!output.Open(options.outputPath)) {
        Complain("can't open " + options.outputPath + ": " + std::strerror(errno));
        return kExitFailed;
    }
    std::string program;
    if (!options.command.empty()) {
        program = TracedCommand::FindProgram(options.command.front());
        if (program.empty()) {
            Complain(options.command.front() + ": command not found");
            return kExitFailed;
        }
    }

    OwnDriver driver;
    const std::string driverPath = options.driverPath.empty() ? programDirectory + "/ZAVEX.SYS" : options.driverPath;
    if (const DWORD error = driver.Install(driverPath); error != ERROR_SUCCESS) {
        Complain("can't start the driver " + driverPath + ": " + TextOf(error));
        if (error == ERROR_ACCESS_DENIED)
            Complain("capturing loads a BPF program: run as root, or with CAP_BPF and CAP_PERFMON");
        return kExitFailed;
    }
    const HANDLE device = driver.Device();
    ServiceAddressTable serviceAddresses;
    FunctionNameTable functionNames;
    LoadServiceNames(device, serviceAddresses, functionNames, [](const char* text) { Complain(text); });

    if (const DWORD error = SetQueueCapacity(device, kQueueCapacity); error != ERROR_SUCCESS)
        Complain("the driver keeps its live view's queue: " + TextOf(error));
    if (options.followChildren) {
        if (const DWORD error = SetFollowChildren(device, true); error != ERROR_SUCCESS) {
            Complain("can't follow children: " + TextOf(error));
            return kExitFailed;
        }
    }

    TracedCommand command;
    if (!program.empty() && !command.Start(program, options.command)) {
        Complain("can't start " + program + ": " + std::strerror(errno));
        return kExitFailed;
    }
    // After the fork: the command starts with the default dispositions.
    CatchStopSignals();

    // A process that exec'd and ended before its next call was read can't
    // be looked up any more; the command's own image is known.
    const pid_t commandPid = command.Pid();
    const std::string commandImage = ImageOfProgram(program);
    CallWriter writer(options, serviceAddresses, functionNames, output, [&](DWORD processId) {
        std::optional<std::string> name = ReadImageName(processId);
        if (!name && commandPid > 0 && processId == static_cast<DWORD>(commandPid))
            name = commandImage;
        return name;
    });

    WatchSet watch;
    // Named again at their first call, which may come after an exec; the
    // name of now stands in when they have ended by then.
    for (DWORD processId : options.processIds) {
        watch.Add(processId);
        if (std::optional<std::string> name = ReadImageName(processId))
            writer.NameIfGone(static_cast<WORD>(processId), std::move(*name));
    }
    AddNamedProcesses(options.names, watch, writer);
    if (commandPid > 0) {
        if (!watch.Add(static_cast<DWORD>(commandPid))) {
            Complain("the command's process id does not fit the driver's 16 bits");
            return kExitFailed;
        }
        writer.Name(static_cast<WORD>(commandPid), ReadImageName(static_cast<DWORD>(commandPid)).value_or(""));
    }
    if (!watch.processIds.empty()) {
        if (const DWORD error = SendProcessList(device, watch.List()); error != ERROR_SUCCESS) {
            Complain("can't set process filter: " + TextOf(error));
            return kExitFailed;
        }
    }
    command.Release();

    std::vector<BYTE> batch(kBatchBytes);
    std::vector<BYTE> noticeBuffer(kNoticeBytes);
    std::vector<ExecNoticeRecord> notices;
    const std::size_t batchCapacity = EntriesThatFit(batch.size(), kEventRecordSize);
    auto lastRescan = Clock::now();
    bool endSeen = false;
    int readFailures = 0;
    while (!StopRequested()) {
        const DWORD error = ReadEvents(device, batch);
        std::size_t count = 0;
        if (error == ERROR_SUCCESS) {
            // After the events: the notices of every exec they may follow
            // are there by then.
            if (ReadExecNotices(device, noticeBuffer, notices) == ERROR_SUCCESS)
                writer.AddExecNotices(notices);
            count = EventBatchCount(batch);
            for (std::size_t i = 0; i < count; ++i)
                writer.Write(DecodeEventRecord(batch, i));
            output.FlushWhenFull();
            if (output.GetState() != OutputFile::State::Open)
                break;
        } else if (IsDriverGone(error) || ++readFailures > 3) {
            Complain("the driver stopped answering: " + TextOf(error));
            break;
        }
        // Read again at once while reads come back full; a reader of a
        // pipe sees each quiet moment's lines as it comes.
        if (count == batchCapacity)
            continue;
        output.Flush();
        if (output.GetState() != OutputFile::State::Open)
            break;
        const auto now = Clock::now();
        const bool rescan = now - lastRescan > kRescanEvery;
        if (rescan)
            lastRescan = now;
        // Everything was in the queue when the end was seen, and a read has
        // now come back short of full: it is all written.
        if (endSeen)
            break;
        if ((commandPid > 0 && command.HasEnded()) ||
            (rescan && commandPid <= 0 && options.names.empty() && !AnyAlive(options.processIds))) {
            endSeen = true;
            // The driver hands everything the kernel recorded to its queue
            // before it answers, so the last calls are not left on their
            // way, however late its own drain would come. A driver that
            // can't do it that way does it when a list is applied; that
            // list must name every process met, or their calls would go.
            if (SetFollowChildren(device, false) != ERROR_SUCCESS) {
                for (WORD processId : writer.ProcessesMet())
                    watch.Add(processId);
                SendProcessList(device, watch.List());
            }
            continue;
        }
        // A new list replaces the kernel's: the children it followed stay
        // watched only when they are on it.
        if (rescan && AddNamedProcesses(options.names, watch, writer)) {
            if (options.followChildren)
                for (WORD processId : writer.ProcessesMet())
                    watch.Add(processId);
            SendProcessList(device, watch.List());
        }
        std::this_thread::sleep_for(kIdlePause);
    }

    SendProcessList(device, {});
    const std::optional<CaptureStatistics> statistics = ReadCaptureStatistics(device);
    driver.Remove();
    // The trace ended first (a signal, a closed pipe): the command goes too.
    if (!endSeen)
        command.Terminate();
    const int commandStatus = commandPid > 0 ? command.Reap() : 0;

    if (options.summary)
        output.Buffer() += writer.Summary().Table(serviceAddresses, functionNames);
    output.Flush();
    if (output.GetState() == OutputFile::State::Failed) {
        Complain(std::string("can't write the trace: ") + std::strerror(output.Error()));
        return kExitFailed;
    }
    const ULONGLONG lost = statistics ? statistics->lostInKernel + statistics->droppedFromQueue : 0;
    if (lost != 0) {
        Complain(std::to_string(lost) + " calls lost (" + std::to_string(statistics->lostInKernel) +
                 " in the kernel, " + std::to_string(statistics->droppedFromQueue) + " in the driver's queue)");
        return kExitLost;
    }
    if (!statistics)
        Complain("the driver did not say whether calls were lost");
    // Ended by a signal: as a shell tells a program it ended.
    if (StopSignal() != 0)
        return 128 + StopSignal();
    return commandStatus;
}
