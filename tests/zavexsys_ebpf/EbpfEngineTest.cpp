// Real capture through the kernel: needs root (or CAP_BPF and CAP_PERFMON).
#include "RecordingSink.h"
#include "ScriptedChild.h"

#include "zavexsys/ebpf/EbpfEngine.h"
#include "zavexsys/ebpf/FileTimeClock.h"

#include <bpf/bpf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <grp.h>
#include <unistd.h>

namespace zavexsys::ebpf {
namespace {

using testing::Phase;
using testing::RecordingSink;
using testing::ScriptedChild;

// A phase is a start marker call, a number of getppid calls and an end marker call. The two phases
// use different markers, so a recorded marker tells which of them was captured.
constexpr Phase kCountedPhase{SYS_getsid, 1000, SYS_getpgid};
constexpr Phase kOtherPhase{SYS_getuid, 300, SYS_getgid};

std::uint64_t FileTimeNow()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // FILETIME counts units of 100 ns: a second is 10,000,000 of them, and nanoseconds are divided
    // by 100. Two seconds and 350 ns after the Unix epoch add 20,000,003.
    return kFileTimeOfUnixEpoch + static_cast<std::uint64_t>(now.tv_sec) * 10'000'000 + now.tv_nsec / 100;
}

// Keeps only the low 16 bits, as the wire format does, so an id of 68536 becomes 3000.
std::uint16_t WireId(const ScriptedChild& child) { return static_cast<std::uint16_t>(child.pid()); }

// Keeps the recorded order, on which the search for markers relies.
std::vector<CapturedEvent> EventsOf(const std::vector<CapturedEvent>& events, std::uint16_t processId)
{
    std::vector<CapturedEvent> of;
    std::copy_if(events.begin(), events.end(), std::back_inserter(of),
                 [&](const CapturedEvent& event) { return event.processId == processId; });
    return of;
}

long CountCalls(const std::vector<CapturedEvent>& events, long callNumber)
{
    return std::count_if(events.begin(), events.end(),
                         [&](const CapturedEvent& event) { return event.callNumber == callNumber; });
}

// getppid calls between the first start marker and the end marker after it;
// -1 when the markers are not both there.
long CallsBetweenMarkers(const std::vector<CapturedEvent>& events, const Phase& phase)
{
    auto start = std::find_if(events.begin(), events.end(),
                              [&](const CapturedEvent& e) { return e.callNumber == phase.startMarker; });
    if (start == events.end())
        return -1;
    // Searches from the start marker on, so an end marker left by an earlier phase is not taken
    // for this one's.
    auto end =
        std::find_if(start, events.end(), [&](const CapturedEvent& e) { return e.callNumber == phase.endMarker; });
    if (end == events.end())
        return -1;
    return std::count_if(start, end, [](const CapturedEvent& e) { return e.callNumber == SYS_getppid; });
}

class EbpfEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping in SetUp leaves out the test body, but TearDown still runs. The engine's stop
        // must therefore accept an engine that never started, and also a second call, since many
        // tests stop it themselves.
        if (geteuid() != 0)
            GTEST_SKIP() << "capturing needs root (or CAP_BPF and CAP_PERFMON)";
        ASSERT_EQ(m_engine.start(m_sink), 0);
    }
    void TearDown() override { m_engine.stop(); }

    RecordingSink m_sink; // outlives the engine that pushes into it
    EbpfEngine m_engine;
};

TEST_F(EbpfEngineTest, RecordsEveryCallOfTheSelectedProcessAndNoOther)
{
    // Both children make the same calls, so the process id is the only thing that can keep the
    // second one out of the recording.
    ScriptedChild watched;
    ScriptedChild other;
    const std::uint16_t ids[] = {WireId(watched)};
    // Taken before the list is applied, and end after the stop, so the two enclose every time
    // stamp a recorded call can have.
    const auto begin = FileTimeNow();
    ASSERT_EQ(m_engine.applyProcessList(ids), 0);
    watched.run(kCountedPhase);
    other.run(kCountedPhase);
    watched.finish();
    other.finish();

    // The timer drain delivers without waiting for stop.
    ASSERT_TRUE(m_sink.waitUntil([&](const std::vector<CapturedEvent>& events) {
        return CallsBetweenMarkers(EventsOf(events, ids[0]), kCountedPhase) >= 0;
    })) << "the end marker never arrived";
    m_engine.stop();
    const auto end = FileTimeNow();

    const auto events = m_sink.events();
    // Counts over all events, not only the watched child's: calls of the other child would break
    // the number.
    EXPECT_EQ(CallsBetweenMarkers(events, kCountedPhase), kCountedPhase.count);
    for (const auto& event : events) {
        ASSERT_EQ(event.processId, ids[0]) << "call " << event.callNumber << " of an unselected process";
        ASSERT_GE(event.fileTime, begin);
        ASSERT_LE(event.fileTime, end);
    }
    // Calls may come from different CPUs, yet the sink has to receive them in one order of time;
    // equal times are allowed.
    EXPECT_TRUE(std::is_sorted(events.begin(), events.end(),
                               [](const auto& a, const auto& b) { return a.fileTime < b.fileTime; }));
    EXPECT_EQ(m_sink.lost(), 0u);
}

TEST_F(EbpfEngineTest, EachAppliedListReplacesTheLastAndAnEmptyOneWatchesNothing)
{
    ScriptedChild first;
    ScriptedChild second;
    const std::uint16_t firstOnly[] = {WireId(first)};
    const std::uint16_t secondOnly[] = {WireId(second)};

    ASSERT_EQ(m_engine.applyProcessList(firstOnly), 0);
    // The next list is applied as soon as run returns, so the counts below hold only if run waits
    // until the child has finished the phase.
    first.run(kCountedPhase);
    second.run(kCountedPhase);
    ASSERT_EQ(m_engine.applyProcessList(secondOnly), 0);
    first.run(kOtherPhase);
    second.run(kOtherPhase);
    ASSERT_EQ(m_engine.applyProcessList({}), 0);
    first.run(kCountedPhase);
    second.run(kCountedPhase);
    m_engine.stop();

    const auto events = m_sink.events();
    const auto ofFirst = EventsOf(events, firstOnly[0]);
    const auto ofSecond = EventsOf(events, secondOnly[0]);
    // The two children account for every event, so no third process was recorded.
    EXPECT_EQ(ofFirst.size() + ofSecond.size(), events.size());
    // The first child is watched in the first phase only: 1000 getppid calls, and no marker of the
    // second phase. For the second child it is the other way round, 300 calls and no marker of the
    // first.
    EXPECT_EQ(CountCalls(ofFirst, SYS_getppid), kCountedPhase.count);
    EXPECT_EQ(CountCalls(ofFirst, kOtherPhase.startMarker), 0);
    EXPECT_EQ(CountCalls(ofSecond, SYS_getppid), kOtherPhase.count);
    EXPECT_EQ(CountCalls(ofSecond, kCountedPhase.startMarker), 0);
}

// How many links of the kernel run the program `programId`.
int LinksOf(std::uint32_t programId)
{
    int links = 0;
    // Each call gives the next id above the one passed in, so the walk begins at 0 and ends when
    // the call fails after the last link.
    for (__u32 id = 0; bpf_link_get_next_id(id, &id) == 0;) {
        const int fd = bpf_link_get_fd_by_id(id);
        // A link may vanish between finding its id and opening it; it is then passed over.
        if (fd < 0)
            continue;
        bpf_link_info info{};
        __u32 length = sizeof info;
        if (bpf_obj_get_info_by_fd(fd, &info, &length) == 0 && info.prog_id == programId)
            ++links;
        // An open descriptor keeps a link alive, so one left open could itself hold the program
        // attached.
        close(fd);
    }
    return links;
}

// An idle driver must cost the machine's system calls nothing: the program
// runs on sys_enter only while somebody is watched.
TEST_F(EbpfEngineTest, TheProgramIsAttachedOnlyWhileAListWatchesSomebody)
{
    // The program is already loaded after start and has an id, but no link runs it yet.
    const std::uint32_t program = m_engine.programId();
    ASSERT_NE(program, 0u);
    EXPECT_EQ(LinksOf(program), 0) << "attached right after start";

    ScriptedChild child;
    const std::uint16_t ids[] = {WireId(child)};
    ASSERT_EQ(m_engine.applyProcessList(ids), 0);
    EXPECT_EQ(LinksOf(program), 1);
    child.run(kCountedPhase);
    ASSERT_EQ(m_engine.applyProcessList({}), 0);
    EXPECT_EQ(LinksOf(program), 0) << "still attached with an empty list";
    // Read without stopping the engine: applying the empty list must have delivered the whole
    // phase.
    EXPECT_EQ(CallsBetweenMarkers(m_sink.events(), kCountedPhase), kCountedPhase.count);

    // Watching again after an idle spell captures as the first time did.
    ASSERT_EQ(m_engine.applyProcessList(ids), 0);
    child.run(kOtherPhase);
    m_engine.stop();
    // The sink keeps the events of both spells, so 1000 and 300 calls add up to 1300.
    EXPECT_EQ(CountCalls(EventsOf(m_sink.events(), ids[0]), SYS_getppid), kCountedPhase.count + kOtherPhase.count);
}

// The daemon drops queued events of processes a new list leaves out right
// after applying it; the engine must have delivered them by then.
TEST_F(EbpfEngineTest, ApplyingDeliversWhatTheOldListRecorded)
{
    ScriptedChild child;
    const std::uint16_t ids[] = {WireId(child)};
    ASSERT_EQ(m_engine.applyProcessList(ids), 0);
    child.run(kCountedPhase);
    ASSERT_EQ(m_engine.applyProcessList({}), 0);
    // There is no waiting here on purpose: an event that arrived only after the apply returned
    // would be missing from this count.
    EXPECT_EQ(CallsBetweenMarkers(m_sink.events(), kCountedPhase), kCountedPhase.count);
}

TEST_F(EbpfEngineTest, ListsOfAbsentIdsAreAcceptedAndWatchNothing)
{
    std::ifstream pidMaxFile("/proc/sys/kernel/pid_max");
    long pidMax = 0;
    pidMaxFile >> pidMax;
    // Zero, and the same id twice, are part of what the engine has to accept.
    std::vector<std::uint16_t> absent = {0, 0};
    // Walks down from the largest 16-bit id until the list has 64 entries. An id counts as absent
    // when it lies above pid_max or has no directory under /proc.
    for (long id = 65535; id > 1 && absent.size() < 64; --id) {
        struct stat info {};
        if (id > pidMax || stat(("/proc/" + std::to_string(id)).c_str(), &info) != 0)
            absent.push_back(static_cast<std::uint16_t>(id));
    }
    ASSERT_EQ(m_engine.applyProcessList(absent), 0);
    ScriptedChild unselected;
    unselected.run(kCountedPhase);
    unselected.finish();
    m_engine.stop();
    EXPECT_EQ(CountCalls(m_sink.events(), SYS_getppid), 0);
}

// Writes a number to a file under /proc/sys; false when it can't.
bool WriteProcSys(const char* path, long value)
{
    std::ofstream file(path);
    file << value;
    // The stream buffers the number, so a refusal by the kernel shows in the stream's state only
    // after the flush.
    file.flush();
    return static_cast<bool>(file);
}

long ReadProcSys(const char* path)
{
    std::ifstream file(path);
    // Stays -1 when the file can't be opened.
    long value = -1;
    file >> value;
    return value;
}

// A process whose id does not fit the wire's 16 bits must not be captured
// under the id its low bits name: that id belongs to another process.
TEST_F(EbpfEngineTest, AProcessWhoseIdExceedsSixteenBitsIsNeverCaptured)
{
    const long pidMax = ReadProcSys("/proc/sys/kernel/pid_max");
    constexpr long kWide = 65536 + 3000;
    // The id aimed at is 68536, so pid_max has to lie above it. 131072 leaves room for that.
    if (pidMax <= kWide && !WriteProcSys("/proc/sys/kernel/pid_max", 131072))
        GTEST_SKIP() << "pid_max can't be raised here";
    // The kernel goes on from this number when it picks the next id, so the child started right
    // after should get one just above it.
    const bool placed = WriteProcSys("/proc/sys/kernel/ns_last_pid", kWide);
    ScriptedChild wide;
    // Put back before any later skip or failure can leave the test. The child keeps its id.
    if (pidMax <= kWide)
        WriteProcSys("/proc/sys/kernel/pid_max", pidMax);
    if (!placed || wide.pid() <= 0xFFFF)
        GTEST_SKIP() << "could not start a process with an id above 65535";
    const std::uint16_t ids[] = {WireId(wide)}; // its low 16 bits
    ASSERT_EQ(m_engine.applyProcessList(ids), 0);
    wide.run(kCountedPhase);
    wide.finish();
    m_engine.stop();
    // Neither marker may appear: a child with id 68537 would otherwise be recorded as 3001, an id
    // that can belong to another process.
    EXPECT_EQ(CallsBetweenMarkers(m_sink.events(), kCountedPhase), -1);
}

// Several times a CPU ring's capacity, drained as it goes: the reader must
// follow the rings round their ends without garbling a record, and every
// call must be delivered or, where a slow drain let a ring fill, counted.
TEST_F(EbpfEngineTest, RingsThatWrapRoundDeliverOrCountEveryRecord)
{
    ScriptedChild child;
    const std::uint16_t ids[] = {WireId(child)};
    ASSERT_EQ(m_engine.applyProcessList(ids), 0);
    constexpr Phase kLong{SYS_getsid, 400'000, SYS_getpgid};
    child.run(kLong);
    child.finish();
    m_engine.stop();

    const auto events = m_sink.events();
    for (const auto& event : events)
        ASSERT_EQ(event.processId, ids[0]) << "a garbled or foreign record";
    EXPECT_TRUE(std::is_sorted(events.begin(), events.end(),
                               [](const auto& a, const auto& b) { return a.fileTime < b.fileTime; }));
    const auto delivered = static_cast<std::uint64_t>(CountCalls(events, SYS_getppid));
    // A lost record does not tell which call it was, so the sum may exceed the getppid calls by
    // the few others the child makes.
    constexpr std::uint64_t kOtherCallsOfTheChild = 8; // markers, pipe, exit
    // More deliveries than calls would mean that a record was read twice. The two checks after it
    // bound delivered and lost together from below and above.
    EXPECT_LE(delivered, static_cast<std::uint64_t>(kLong.count));
    EXPECT_GE(delivered + m_sink.lost(), static_cast<std::uint64_t>(kLong.count));
    EXPECT_LE(delivered + m_sink.lost(), static_cast<std::uint64_t>(kLong.count) + kOtherCallsOfTheChild);
    // With losses a marker may be among the missing records, so the exact count between markers is
    // asked for only without them.
    if (m_sink.lost() == 0) {
        EXPECT_EQ(CallsBetweenMarkers(events, kLong), kLong.count);
    }
}

TEST_F(EbpfEngineTest, LossIsCountedWhenTheRingOverflows)
{
    // A reader that never comes lets the ring fill.
    m_engine.stop();
    // With an hour between drains the timer does not empty the ring during the test; what fitted
    // is delivered by the stop.
    EbpfEngine slowEngine(std::chrono::hours(1));
    RecordingSink slowSink;
    ASSERT_EQ(slowEngine.start(slowSink), 0);
    ScriptedChild child;
    const std::uint16_t ids[] = {WireId(child)};
    ASSERT_EQ(slowEngine.applyProcessList(ids), 0);
    constexpr Phase kFlood{SYS_getsid, 1'500'000, SYS_getpgid};
    child.run(kFlood);
    slowEngine.stop();

    const auto delivered = CountCalls(slowSink.events(), SYS_getppid);
    EXPECT_GT(slowSink.lost(), 0u);
    EXPECT_LT(delivered, kFlood.count);
    // No upper bound here: the lost count may include the child's markers and other calls.
    EXPECT_GE(static_cast<std::uint64_t>(delivered) + slowSink.lost(), static_cast<std::uint64_t>(kFlood.count));
}

// Needs no rights, because the engine is never started; hence it does not use the fixture that
// skips without root.
TEST(EbpfEngineRightsTest, ApplyWithoutAStartedCaptureFails)
{
    EbpfEngine engine;
    const std::uint16_t ids[] = {1};
    EXPECT_EQ(engine.applyProcessList(ids), -ENODEV);
}

TEST(EbpfEngineRightsTest, StartWithoutRightsIsRefusedWithEperm)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "dropping to an unprivileged user needs root";
    // Rights given up can't be taken back, so a child process drops them and the test runner stays
    // root.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        // The groups go first and the user id last, because changing groups needs the rights that
        // leave with the user id.
        if (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0 ||
            setresuid(kNobody, kNobody, kNobody) != 0)
            _exit(2);
        RecordingSink sink;
        EbpfEngine engine;
        const int result = engine.start(sink);
        // Leaves without running the test framework's cleanup in the copy; the exit code carries
        // the result to the parent.
        _exit(result == -EPERM ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: start did not fail with -EPERM; 2: could not drop rights";
}

} // namespace
} // namespace zavexsys::ebpf
