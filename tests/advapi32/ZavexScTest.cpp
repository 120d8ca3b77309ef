// zavex-sc as a user runs it, on the test's database.
#include "ServiceFixture.h"

#include <cstdio>
#include <filesystem>

#include "platform/advapi32/ServiceDatabase.h"

namespace {

// Starts the zavex-sc program as a child process and checks its exit code and printed text against
// service state that the tests set up through the fixture. RunTool passes one command line to the
// shell and returns a ToolRun holding the result. The tests expect 0 for a command that worked, 1
// for one that failed on the service and 2 for an unknown command. Two tests also plant or damage
// an entry file on disk, which needs the services directory that a first create makes.
struct ToolRun {
    // -1 when the shell could not be started or did not exit normally.
    int exitCode;
    std::string output; // standard output and error
};

ToolRun RunTool(const std::string& arguments)
{
    // The shell splits the arguments at spaces, so nothing here is quoted. popen reads standard
    // output only, hence the redirection.
    const std::string command = std::string(ZAVEX_SC) + " " + arguments + " 2>&1";
    ToolRun run{-1, {}};
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[256];
    // A line over 255 characters arrives in pieces and is joined again. Reading to the end before
    // pclose keeps the tool from blocking on a full pipe.
    while (std::fgets(buffer, sizeof buffer, pipe))
        run.output += buffer;
    // pclose waits for the child and gives a wait status, which has to be decoded to get the exit
    // code.
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

using ZavexScTest = ServiceFixture;

TEST_F(ZavexScTest, QueryStopAndDeleteReportLikeTheServiceTool)
{
    EXPECT_EQ(RunTool("query ZAVEX").exitCode, 1);
    ASSERT_EQ(create("ZAVEX", kSimDriver), ERROR_SUCCESS);

    ToolRun stopped = RunTool("query ZAVEX");
    EXPECT_EQ(stopped.exitCode, 0);
    EXPECT_NE(stopped.output.find("STATE              : 1  STOPPED"), std::string::npos) << stopped.output;

    // Created but not started yet, so there is nothing to stop: 1062 is ERROR_SERVICE_NOT_ACTIVE.
    ToolRun notActive = RunTool("stop ZAVEX");
    EXPECT_EQ(notActive.exitCode, 1);
    EXPECT_NE(notActive.output.find("FAILED 1062"), std::string::npos) << notActive.output;

    ASSERT_EQ(start("ZAVEX"), ERROR_SUCCESS);
    // The lower-case name must find the service created as ZAVEX.
    ToolRun running = RunTool("query zavex");
    EXPECT_NE(running.output.find("4  RUNNING"), std::string::npos) << running.output;
    EXPECT_EQ(RunTool("stop ZAVEX").exitCode, 0);
    EXPECT_EQ(RunTool("delete ZAVEX").exitCode, 0);
    EXPECT_EQ(RunTool("query ZAVEX").exitCode, 1);
    EXPECT_EQ(RunTool("frobnicate ZAVEX").exitCode, 2);
}

TEST_F(ZavexScTest, DeleteRemovesAnEntryItCannotUseAndSaysSo)
{
    const std::string entry = runtime.path() + "/services/ZAVEX.service";
    struct Case {
        const char* what;
        void (*plant)(const std::string& entry);
        const char* said;
    };
    // The first three entries can't be read as a record of ZAVEX. The last is a valid record, so
    // it takes the ordinary delete path and its message.
    const Case cases[] = {
        {"a record naming another service",
         [](const std::string& e) { std::ofstream(e) << "zavex-service 1\nname=OTHER\nimage=/x\n"; },
         "could not be used (The data is not valid.): removed it."},
        {"a directory", [](const std::string& e) { std::filesystem::create_directory(e); },
         "could not be used (The data is not valid.): removed it."},
        {"garbage", [](const std::string& e) { std::ofstream(e) << "\x7f\x45\x4c\x46"; },
         "could not be used (The data is not valid.): removed it."},
        {"a disabled service",
         [](const std::string& e) { std::ofstream(e) << "zavex-service 1\nname=ZAVEX\nimage=/x\nstart=4\n"; },
         "DeleteService SUCCESS"},
    };
    ASSERT_EQ(create("PROBE", kSimDriver), ERROR_SUCCESS); // makes services/
    for (const Case& c : cases) {
        c.plant(entry);
        const ToolRun run = RunTool("delete ZAVEX");
        EXPECT_EQ(run.exitCode, 0) << c.what << "\n" << run.output;
        EXPECT_NE(run.output.find(c.said), std::string::npos) << c.what << "\n" << run.output;
        EXPECT_FALSE(std::filesystem::exists(entry)) << c.what;
        // Creating and removing the service shows that nothing of the planted entry is left, and
        // clears the path for the next case.
        EXPECT_EQ(create("ZAVEX", kSimDriver), ERROR_SUCCESS) << c.what << ": the name is free again";
        EXPECT_EQ(remove("ZAVEX"), ERROR_SUCCESS) << c.what;
    }
    const ToolRun none = RunTool("delete ZAVEX");
    EXPECT_EQ(none.exitCode, 1) << "no entry at all is still a failure";
    EXPECT_NE(none.output.find("FAILED 1060"), std::string::npos) << none.output;
}

// A record cut short (a full disk, a crash while it was written) no longer
// names its daemon; the tool finds it through the device's lock.
TEST_F(ZavexScTest, StopAndDeleteReachTheDaemonOfATruncatedRecord)
{
    const std::string entry = runtime.path() + "/services/ZAVEX.service";
    // A record of the form planted above would keep its 16-byte first line and only "name" of the
    // second.
    auto truncate = [&] { std::filesystem::resize_file(entry, 20); };
    for (const char* command : {"stop", "delete"}) {
        ASSERT_EQ(create("ZAVEX", kSimDriver), ERROR_SUCCESS) << command;
        ASSERT_EQ(start("ZAVEX"), ERROR_SUCCESS) << command;
        truncate();
        // Checked before the tool runs, so that a later "no daemon" means the tool stopped it.
        ASSERT_TRUE(zx::advapi32::ServingDaemon("ZAVEX")) << command;

        const ToolRun run = RunTool(std::string(command) + " ZAVEX");
        EXPECT_EQ(run.exitCode, 0) << command << "\n" << run.output;
        EXPECT_NE(run.output.find("The entry of ZAVEX is lost (The data is not valid.): stopped the driver"),
                  std::string::npos)
            << command << "\n"
            << run.output;
        EXPECT_FALSE(zx::advapi32::ServingDaemon("ZAVEX")) << command << ": the daemon is stopped";
        EXPECT_FALSE(zx::advapi32::DeviceClaimed("ZAVEX")) << command;
        // After stop the entry is still there and this delete removes it, giving 0; after delete
        // it is already gone, giving 1.
        EXPECT_EQ(RunTool("delete ZAVEX").exitCode, std::string(command) == "stop" ? 0 : 1) << command;
        EXPECT_FALSE(std::filesystem::exists(entry)) << command;
    }

    // While a handle is open the daemon is left to its holder, and the entry
    // stays for a later delete to find.
    ASSERT_EQ(create("ZAVEX", kSimDriver), ERROR_SUCCESS);
    ASSERT_EQ(start("ZAVEX"), ERROR_SUCCESS);
    HANDLE device = openDevice("ZAVEX");
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    truncate();
    const ToolRun held = RunTool("delete ZAVEX");
    EXPECT_EQ(held.exitCode, 1) << held.output;
    EXPECT_NE(held.output.find("FAILED 1061"), std::string::npos) << held.output;
    EXPECT_TRUE(readsEvents(device)) << "the holder's driver still serves";
    EXPECT_TRUE(std::filesystem::exists(entry));
    CloseHandle(device);
    // The same command succeeds once the handle is closed, because the refused delete left the
    // entry in place.
    EXPECT_EQ(RunTool("delete ZAVEX").exitCode, 0);
    EXPECT_FALSE(zx::advapi32::ServingDaemon("ZAVEX"));
}

} // namespace
