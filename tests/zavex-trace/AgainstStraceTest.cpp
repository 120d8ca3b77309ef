// zavex-trace on the real driver, proven against strace: the same calls in
// the same order, the same counts, lines that parse, and an end in order
// however it comes. Needs root (the driver loads a BPF program).
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <span>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "capture/DriverRequests.h"
#include "capture/DriverService.h"
#include "driver/ZavexIoctl.h"
#include "tests/support/RealDriverPrerequisites.h"

namespace {

namespace fs = std::filesystem;

// A file that can't be opened gives an empty string. The wait for a trace's output and the walk
// through /proc both rely on that.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Only lines closed by `end` are returned: "a\nb" gives just "a". A last line still being written
// is therefore left out.
std::vector<std::string> Lines(const std::string& text, const std::string& end = "\n")
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(end, start)) != std::string::npos; start = at + end.size())
        lines.push_back(text.substr(start, at - start));
    return lines;
}

// Each cell is closed by a TAB, the last one too, so what follows the last TAB is not returned as
// a cell.
std::vector<std::string> Cells(const std::string& line)
{
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        cells.push_back(line.substr(start, tab - start));
    return cells;
}

// strace's name of a call is the kernel function's without its prefix.
std::string CallName(const std::string& function)
{
    // "__x64_sys_openat" becomes "openat"; a name that doesn't start with the prefix comes back
    // unchanged.
    const std::string prefix = "__x64_sys_";
    return function.rfind(prefix, 0) == 0 ? function.substr(prefix.size()) : function;
}

// A small reader for the objects zavex-trace writes: strings, integers and
// null as values. Returns whether the whole line is one such object and
// fills its fields.
class JsonObjectReader {
public:
    // Keeps a reference, so the text must outlive the reader. The position only moves forward,
    // which makes a reader good for one Read.
    explicit JsonObjectReader(const std::string& text) : m_text(text) {}

    // Strict on purpose of comparison: blanks between tokens, an empty object or anything after
    // the closing brace fail. A repeated key keeps its last value, and after a failure `fields`
    // may hold the pairs read before it.
    bool Read(std::map<std::string, std::string>& fields)
    {
        if (!Take('{'))
            return false;
        do {
            std::string key, value;
            if (!String(key) || !Take(':') || !Value(value))
                return false;
            fields[key] = value;
        } while (Take(','));
        return Take('}') && m_at == m_text.size();
    }

private:
    bool Take(char c)
    {
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }
    bool String(std::string& out)
    {
        if (!Take('"'))
            return false;
        while (m_at < m_text.size() && m_text[m_at] != '"') {
            const char c = m_text[m_at++];
            // A raw control character is not allowed inside a JSON string. The cast keeps UTF-8
            // bytes from 0x80 up from looking negative, and so below 0x20, where char is signed.
            if (static_cast<unsigned char>(c) < 0x20)
                return false;
            if (c == '\\') {
                if (m_at >= m_text.size())
                    return false;
                const char e = m_text[m_at++];
                if (e == 'u') {
                    if (m_at + 4 > m_text.size())
                        return false;
                    out += static_cast<char>(std::stoi(m_text.substr(m_at, 4), nullptr, 16));
                    m_at += 4;
                } else if (e == '"' || e == '\\' || e == '/') {
                    out += e;
                } else {
                    return false;
                }
            } else {
                out += c;
            }
        }
        return Take('"');
    }
    bool Value(std::string& out)
    {
        // null is stored as the word, so the caller can't tell it from the string "null".
        if (m_text.compare(m_at, 4, "null") == 0) {
            m_at += 4;
            out = "null";
            return true;
        }
        if (m_at < m_text.size() && m_text[m_at] == '"')
            return String(out);
        const std::size_t start = m_at;
        // Digits only. A sign or a fraction is not consumed, so such a number fails here or at the
        // comma or brace expected next.
        while (m_at < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_at])))
            ++m_at;
        out = m_text.substr(start, m_at - start);
        return m_at > start;
    }

    const std::string& m_text;
    std::size_t m_at = 0;
};

class ZavexTraceAgainstStrace : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip leaves m_root empty, which tells TearDown that there is nothing to check or
        // remove.
        if (const std::string why = zavex_test::WhyTheRealDriverCantRun(); !why.empty())
            GTEST_SKIP() << why;
        if (std::system("strace -V > /dev/null 2>&1") != 0)
            GTEST_SKIP() << "strace is not installed";
        // mkdtemp writes the name it chose over the X's, so the pattern holds the real folder
        // afterwards.
        std::string pattern = (fs::temp_directory_path() / "zavex-trace-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        fs::create_directory(m_root / "runtime");
        fs::permissions(m_root / "runtime", fs::perms::owner_all);
        ::setenv("ZAVEX_RUNTIME_DIR", (m_root / "runtime").c_str(), 1);
        // A copy of its own: other tests look for daemons of the build's file.
        m_driver = (m_root / "ZAVEX.SYS").string();
        fs::copy_file(ZAVEX_EBPF_DRIVER, m_driver);
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before a command reads it.
        std::ofstream(m_root / "input.txt") << "one line\n";
    }
    void TearDown() override
    {
        if (!m_root.empty()) {
            // Has to look before the folder is removed, since the traces left behind would be in
            // it.
            ExpectNothingLeft();
            ::unsetenv("ZAVEX_RUNTIME_DIR");
            fs::remove_all(m_root);
        }
    }

    // zavex-trace with options around command, its output in a file;
    // returns its exit status.
    int Trace(const std::string& options, const std::string& command, const std::string& output)
    {
        // The line goes through a shell, so quotes in `command` work as they do when typed. The
        // redirections hold for zavex-trace and the command it starts alike, and stderr.txt has
        // the messages of the latest run only.
        const std::string line = std::string(ZAVEX_TRACE) + " --driver " + m_driver + " " + options + " -o " +
                                 (m_root / output).string() + " -- " + command + " > /dev/null 2> " +
                                 (m_root / "stderr.txt").string();
        return WEXITSTATUS(std::system(line.c_str()));
    }
    std::string Strace(const std::string& options, const std::string& command)
    {
        const fs::path out = m_root / "strace.txt";
        const std::string line = "strace -qq " + options + " -o " + out.string() + " -- " + command + " > /dev/null";
        // strace passes on the exit status of the command, so only commands that succeed can be
        // compared this way.
        EXPECT_EQ(std::system(line.c_str()), 0) << line;
        return ReadFile(out);
    }

    // The driver's service, its device and its daemon are gone.
    void ExpectNothingLeft()
    {
        // A folder that was never made counts as clean. In the others the lock file and the marks
        // of failed starts may stay; any other entry is reported.
        for (const char* folder : {"services", "devices"}) {
            const fs::path path = m_root / "runtime" / folder;
            if (!fs::exists(path))
                continue;
            for (const auto& entry : fs::directory_iterator(path)) {
                const std::string name = entry.path().filename().string();
                EXPECT_TRUE(name == ".lock" || name.ends_with(".start-failed")) << "left behind: " << entry.path();
            }
        }
    }

    std::string Command(const std::string& text)
    {
        std::string command = text;
        const std::string input = (m_root / "input.txt").string();
        // The input file's path depends on the folder made in SetUp, so the commands carry a
        // placeholder. Only its first occurrence is replaced.
        if (const std::size_t at = command.find("INPUT"); at != std::string::npos)
            command.replace(at, 5, input);
        return command;
    }

    fs::path m_root;
    std::string m_driver;
};

// strace -f's lines: "PID name(args) = result".
std::vector<std::pair<std::string, std::string>> StraceCalls(const std::string& text)
{
    // The name has to follow the PID directly. Signal and exit lines don't match, nor does "<...
    // wait4 resumed>", so a call that strace splits in two counts once, where it began. The PID is
    // there because callers pass -f together with an output file.
    static const std::regex call(R"(^(\d+)\s+([a-z0-9_]+)\()");
    std::vector<std::pair<std::string, std::string>> calls;
    for (const std::string& line : Lines(text)) {
        std::smatch match;
        if (std::regex_search(line, match, call))
            calls.emplace_back(match[1], match[2]);
    }
    return calls;
}

TEST_F(ZavexTraceAgainstStrace, SingleThreadedProgramsMakeTheSameCallsInTheSameOrder)
{
    for (const char* text : {"ls -la /usr", "cat INPUT", "true", "sh -c 'echo hi'"}) {
        const std::string command = Command(text);
        // After the exec a process is named as the kernel names the program:
        // after the file it was started by (sh, though that is a link to
        // another shell).
        const std::string image = command.substr(0, command.find(' '));
        ASSERT_EQ(Trace("", command, "trace.txt"), 0) << command << ": " << ReadFile(m_root / "stderr.txt");
        const std::string trace = ReadFile(m_root / "trace.txt");
        std::vector<std::string> ours;
        std::string pid;
        int row = 0;
        for (const std::string& line : Lines(trace, "\r\n")) {
            const std::vector<std::string> cells = Cells(line);
            // The cells are row, image, process id, call number, kernel function and time. An
            // empty one would leave no TAB and shift the rest, so the count is checked before any
            // is used by its index.
            ASSERT_EQ(cells.size(), 6u) << line;
            // Rows are numbered from 0. After this increment row is 1 on the first line, which is
            // what the check of the image below compares with.
            EXPECT_EQ(cells[0], std::to_string(row++));
            if (pid.empty())
                pid = cells[2];
            EXPECT_EQ(cells[2], pid) << "one process only";
            // The exec itself is made by zavex-trace's own child.
            EXPECT_EQ(cells[1], row == 1 ? "zavex-trace" : image) << line;
            ours.push_back(CallName(cells[4]));
        }
        // strace runs the command a second time, as a new process, so only the names of the calls
        // can be compared, not the ids.
        std::vector<std::string> theirs;
        for (const auto& [tracedPid, name] : StraceCalls(Strace("-f", command)))
            theirs.push_back(name);
        EXPECT_EQ(ours, theirs) << command;
    }
}

TEST_F(ZavexTraceAgainstStrace, FollowedChildrenMakeTheCallsStraceSeesUnderTheirOwnIds)
{
    const std::string command = "sh -c 'ls; ls /tmp'";
    ASSERT_EQ(Trace("-f", command, "trace.txt"), 0) << ReadFile(m_root / "stderr.txt");
    // Per process, in order of first appearance: how many calls of each kind.
    auto profile = [](const std::vector<std::pair<std::string, std::string>>& calls) {
        // Ids differ between the two runs, so processes are matched by when they first appear.
        // Counts are compared rather than one common sequence, because processes running side by
        // side may interleave differently each time.
        std::vector<std::string> order;
        std::map<std::string, std::map<std::string, int>> counts;
        for (const auto& [pid, name] : calls) {
            if (!counts.contains(pid))
                order.push_back(pid);
            ++counts[pid][name];
        }
        std::vector<std::map<std::string, int>> inOrder;
        for (const std::string& pid : order)
            inOrder.push_back(counts[pid]);
        return inOrder;
    };
    std::vector<std::pair<std::string, std::string>> ours;
    std::set<std::string> execed;
    for (const std::string& line : Lines(ReadFile(m_root / "trace.txt"), "\r\n")) {
        const std::vector<std::string> cells = Cells(line);
        ASSERT_GE(cells.size(), 5u) << line;
        ASSERT_EQ(cells.size(), 6u) << line;
        ours.emplace_back(cells[2], CallName(cells[4]));
        // Every row is named, by the driver's notices of the forks and execs,
        // though the children ended long before their rows were read: the
        // shell's program before a child's exec, ls after it.
        if (ours.size() > 1) {
            // The shell has an execve of its own and so is in `execed` too; comparing with the
            // first row's id keeps it expected as "sh". A child is "sh" up to and including its
            // execve row and "ls" from the next row on.
            EXPECT_EQ(cells[1], execed.contains(cells[2]) && cells[2] != ours.front().first ? "ls" : "sh") << line;
        }
        // Added only after the check, as the execve row itself still bears the old name.
        if (ours.back().second == "execve")
            execed.insert(cells[2]);
    }
    const auto ourProfile = profile(ours);
    EXPECT_EQ(ourProfile.size(), 3u) << "the shell and its two children";
    EXPECT_EQ(ourProfile, profile(StraceCalls(Strace("-f", command))));

    // Without -f the children are not watched.
    ASSERT_EQ(Trace("", command, "alone.txt"), 0) << ReadFile(m_root / "stderr.txt");
    std::set<std::string> pids;
    for (const std::string& line : Lines(ReadFile(m_root / "alone.txt"), "\r\n"))
        pids.insert(Cells(line)[2]);
    EXPECT_EQ(pids.size(), 1u);
}

// "calls ... name" rows of a summary table, whoever wrote it: the calls
// are the column callsColumn, the name the last.
std::map<std::string, unsigned long> SummaryCounts(const std::string& table, std::size_t callsColumn, bool kernelNames)
{
    // Ours has the calls in column 1, strace in column 3. The name is taken from the end because
    // strace leaves its errors column blank for calls without errors, which shifts what follows
    // it.
    std::map<std::string, unsigned long> counts;
    for (const std::string& line : Lines(table)) {
        std::istringstream words(line);
        std::vector<std::string> tokens;
        for (std::string word; words >> word;)
            tokens.push_back(word);
        // The size is tested first, so the index after it is valid. Headings fall out because
        // their word in the calls column is no number: "calls" in ours, "usecs/call" in strace's.
        if (tokens.size() <= callsColumn || tokens.back() == "total" ||
            !std::isdigit(static_cast<unsigned char>(tokens[callsColumn][0])) || line.find("---") == 0)
            continue;
        counts[kernelNames ? CallName(tokens.back()) : tokens.back()] = std::stoul(tokens[callsColumn]);
    }
    return counts;
}

TEST_F(ZavexTraceAgainstStrace, SummaryCountsAreStracesCounts)
{
    const std::string command = "ls -la /usr";
    ASSERT_EQ(Trace("-c", command, "summary.txt"), 0) << ReadFile(m_root / "stderr.txt");
    const std::string ours = ReadFile(m_root / "summary.txt");
    const std::string theirs = Strace("-c", command);
    auto ourCounts = SummaryCounts(ours, 1, true);
    // strace counts a call when it returns, and exit_group never does.
    EXPECT_EQ(ourCounts["exit_group"], 1u) << ours;
    // The lookup above would have added the entry with 0 had it been absent, so it is erased in
    // either case before the maps are compared.
    ourCounts.erase("exit_group");
    EXPECT_EQ(ourCounts, SummaryCounts(theirs, 3, false)) << ours << theirs;
}

TEST_F(ZavexTraceAgainstStrace, EveryJsonLineParsesWithTypedFields)
{
    ASSERT_EQ(Trace("--format json", "ls -la /usr", "trace.json"), 0) << ReadFile(m_root / "stderr.txt");
    const std::vector<std::string> lines = Lines(ReadFile(m_root / "trace.json"));
    ASSERT_FALSE(lines.empty());
    static const std::regex isoTime(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{9}Z)");
    for (std::size_t row = 0; row < lines.size(); ++row) {
        // A new map for each line, so a field missing from one can't be hidden by the line before
        // it.
        std::map<std::string, std::string> fields;
        ASSERT_TRUE(JsonObjectReader(lines[row]).Read(fields)) << lines[row];
        EXPECT_EQ(fields["row"], std::to_string(row));
        // Looking up an absent field gives an empty string, so these two checks also catch a field
        // that was left out.
        EXPECT_NE(fields["pid"], "");
        EXPECT_NE(fields["call"], "");
        EXPECT_TRUE(std::regex_match(fields["time"], isoTime)) << lines[row];
    }
    std::map<std::string, std::string> first;
    JsonObjectReader(lines.front()).Read(first);
    EXPECT_EQ(first["function"], "__x64_sys_execve");
}

// Any process whose command line holds marker.
bool ProcessWithArgumentRuns(const std::string& marker)
{
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string cmdline = ReadFile(entry.path() / "cmdline");
        // Arguments in cmdline are separated by zero bytes, so the marker must lie within a single
        // one, and be odd enough to match no unrelated process. Entries that aren't processes, or
        // have just ended, read as empty.
        if (cmdline.find(marker) != std::string::npos && entry.path().filename() != std::to_string(::getpid()))
            return true;
    }
    return false;
}

TEST_F(ZavexTraceAgainstStrace, AClosedPipeEndsItAndLeavesNothingBehind)
{
    // The command never ends by itself; head takes five lines and goes.
    const std::string marker = "count=987654321";
    const std::string line = std::string(ZAVEX_TRACE) + " --driver " + m_driver +
                             " -- dd if=/dev/zero of=/dev/null bs=1 " + marker + " 2> " +
                             (m_root / "stderr.txt").string() + " | head -n 5 > " + (m_root / "head.txt").string();
    // The status of a pipeline is that of its last command, here head. That zavex-trace ended
    // without complaint shows in the empty stderr.txt instead.
    ASSERT_EQ(std::system(line.c_str()), 0);
    EXPECT_EQ(Lines(ReadFile(m_root / "head.txt"), "\r\n").size(), 5u);
    EXPECT_EQ(ReadFile(m_root / "stderr.txt"), "");
    EXPECT_FALSE(ProcessWithArgumentRuns(marker)) << "the command outlived the trace";
}

TEST_F(ZavexTraceAgainstStrace, AnInterruptEndsItInOrderWithTheOutputWhole)
{
    const fs::path output = m_root / "trace.txt";
    const pid_t trace = ::fork();
    ASSERT_GE(trace, 0);
    if (trace == 0) {
        ::execl(ZAVEX_TRACE, ZAVEX_TRACE, "--driver", m_driver.c_str(), "-o", output.c_str(), "--", "sleep", "1000.25",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // The sleep is under way once its last call before sleeping is written.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Matches clock_nanosleep as well. The deadline keeps a trace that failed to start from
    // hanging the test; the checks after the wait then fail.
    while (ReadFile(output).find("nanosleep") == std::string::npos && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ::kill(trace, SIGINT);
    int status = 0;
    ASSERT_EQ(::waitpid(trace, &status, 0), trace);
    // The interrupt must lead to a normal exit, not to death by the signal, and the status is the
    // shell's convention for it: 128 + 2 = 130.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGINT);
    const std::string text = ReadFile(output);
    EXPECT_NE(text.find("nanosleep"), std::string::npos);
    // The last cell's TAB and the line end close the file, so the final row was not cut short.
    EXPECT_TRUE(text.ends_with("\t\r\n"));
    EXPECT_FALSE(ProcessWithArgumentRuns("1000.25")) << "the command outlived the trace";
}

TEST_F(ZavexTraceAgainstStrace, WithoutTheRightsToLoadBpfItSaysSo)
{
    // Nobody's own runtime folder, as the service manager wants it.
    const fs::path runtime = m_root / "nobody";
    fs::create_directory(runtime);
    ASSERT_EQ(::chown(runtime.c_str(), 65534, 65534), 0);
    // mkdtemp made the folder for its owner alone. Others need the right to pass through it to
    // reach the runtime folder and the driver's copy inside.
    fs::permissions(m_root, fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec);
    fs::permissions(runtime, fs::perms::owner_all);
    // The assignment in front of the command replaces, for this run only, the runtime folder that
    // SetUp put in the environment.
    const std::string line = "ZAVEX_RUNTIME_DIR=" + runtime.string() +
                             " setpriv --reuid=65534 --regid=65534 --clear-groups --inh-caps=-all " + ZAVEX_TRACE +
                             " --driver " + m_driver + " -- true > /dev/null 2> " + (m_root / "stderr.txt").string();
    EXPECT_EQ(WEXITSTATUS(std::system(line.c_str())), 1);
    const std::string said = ReadFile(m_root / "stderr.txt");
    EXPECT_NE(said.find("can't start the driver"), std::string::npos) << said;
    EXPECT_NE(said.find("run as root"), std::string::npos) << said;
}

TEST_F(ZavexTraceAgainstStrace, RunsBesideTheWindowsDriverWithoutDisturbingItsCapture)
{
    // The window's side: the service ZAVEX, its device held, a busy process
    // watched.
    HANDLE window = nullptr;
    ASSERT_TRUE(InstallDriver("ZAVEX", m_driver.c_str(), &window)) << GetLastError();
    const pid_t busy = ::fork();
    if (busy == 0) {
        // Keeps making calls, with short pauses, so that there is something to capture whenever
        // the test reads.
        for (;;) {
            syscall(SYS_getppid);
            ::usleep(100);
        }
    }
    // Whatever fails below, the busy process, the device and the service go.
    struct CleanUp {
        pid_t busy;
        HANDLE window;
        ~CleanUp()
        {
            // After a failed fork busy is -1, and kill(-1) would signal every process it may
            // reach.
            if (busy > 0) {
                ::kill(busy, SIGKILL);
                ::waitpid(busy, nullptr, 0);
            }
            // The watch list is emptied and the device closed before the service is unloaded.
            SendProcessList(window, {});
            CloseHandle(window);
            EXPECT_TRUE(UnloadDriver("ZAVEX"));
        }
    } cleanUp{busy, window};
    // Checked only now, with cleanUp in place, so that a failed fork still closes the device and
    // unloads the service.
    ASSERT_GT(busy, 0);
    const WORD busyId = static_cast<WORD>(busy);
    ASSERT_EQ(SendProcessList(window, std::span(&busyId, 1)), ERROR_SUCCESS);
    std::vector<BYTE> batch(ZAVEX_EVENT_BATCH_SIZE);
    auto readSome = [&] {
        // Up to 500 tries 10 ms apart, about five seconds. A read that succeeds with an empty
        // batch doesn't count.
        for (int i = 0; i < 500; ++i) {
            if (ReadEvents(window, batch) == ERROR_SUCCESS && EventBatchCount(batch) > 0)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    };
    EXPECT_TRUE(readSome());

    EXPECT_EQ(Trace("", "true", "trace.txt"), 0) << ReadFile(m_root / "stderr.txt");
    // One row for each call, so the number of rows can be held against the number of calls strace
    // lists.
    EXPECT_EQ(Lines(ReadFile(m_root / "trace.txt"), "\r\n").size(), StraceCalls(Strace("-f", "true")).size());

    // The window's capture went on: still watched, still read, its counts
    // whole.
    EXPECT_TRUE(readSome());
    const std::optional<CaptureStatistics> statistics = ReadCaptureStatistics(window);
    ASSERT_TRUE(statistics.has_value());
    EXPECT_TRUE(statistics->capturing);
    // Each event seen must be accounted for once: delivered, lost in the kernel, dropped from the
    // queue or still waiting.
    EXPECT_EQ(statistics->seen,
              statistics->delivered + statistics->lostInKernel + statistics->droppedFromQueue + statistics->waiting);
    EXPECT_GT(statistics->delivered, 0u);
}

} // namespace
