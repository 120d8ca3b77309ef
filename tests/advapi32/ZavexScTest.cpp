// zavex-sc as a user runs it, on the test's database.
#include "ServiceFixture.h"

#include <cstdio>

namespace {

struct ToolRun {
    int exitCode;
    std::string output; // standard output and error
};

ToolRun RunTool(const std::string& arguments)
{
    const std::string command = std::string(ZAVEX_SC) + " " + arguments + " 2>&1";
    ToolRun run{-1, {}};
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe))
        run.output += buffer;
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

    ToolRun notActive = RunTool("stop ZAVEX");
    EXPECT_EQ(notActive.exitCode, 1);
    EXPECT_NE(notActive.output.find("FAILED 1062"), std::string::npos) << notActive.output;

    ASSERT_EQ(start("ZAVEX"), ERROR_SUCCESS);
    ToolRun running = RunTool("query zavex");
    EXPECT_NE(running.output.find("4  RUNNING"), std::string::npos) << running.output;
    EXPECT_EQ(RunTool("stop ZAVEX").exitCode, 0);
    EXPECT_EQ(RunTool("delete ZAVEX").exitCode, 0);
    EXPECT_EQ(RunTool("query ZAVEX").exitCode, 1);
    EXPECT_EQ(RunTool("frobnicate ZAVEX").exitCode, 2);
}

} // namespace
