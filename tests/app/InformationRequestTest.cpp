#include <gtest/gtest.h>

#include <vector>

#include "app/InformationRequest.h"

namespace {

struct RequestCase {
    // Becomes the end of the test's name, so it must be unique and hold just letters, digits and
    // underscores.
    const char* name;
    std::vector<const char*> arguments;
    bool answered;
    int exitCode;
    // Compared as a prefix, so later text can change without breaking a case.
    const char* outputStart;
    const char* errorStart;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the struct's
// raw bytes, so it has to stay in the struct's namespace.
void PrintTo(const RequestCase& c, std::ostream* os) { *os << c.name; }

class InformationRequests : public testing::TestWithParam<RequestCase> {};

TEST_P(InformationRequests, AnswerOrLeaveTheStartToTheFramework)
{
    const RequestCase& c = GetParam();
    const InformationAnswer answer = AnswerInformationRequest(c.arguments);
    EXPECT_EQ(answer.answered, c.answered);
    EXPECT_EQ(answer.exitCode, c.exitCode);
    EXPECT_TRUE(answer.output.starts_with(c.outputStart)) << answer.output;
    EXPECT_TRUE(answer.error.starts_with(c.errorStart)) << answer.error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InformationRequests,
    testing::Values(RequestCase{"NoArgument", {}, false, 0, "", ""},
                    RequestCase{"FileName", {"trace.txt"}, false, 0, "", ""},
                    RequestCase{"SingleDashFileName", {"-"}, false, 0, "", ""},
                    RequestCase{"Help", {"--help"}, true, 0, "Usage: zavexgui [FILE]\n", ""},
                    RequestCase{"ShortHelp", {"-h"}, true, 0, "Usage: zavexgui [FILE]\n", ""},
                    RequestCase{"HelpAfterAFileName", {"trace.txt", "--help"}, true, 0, "Usage:", ""},
                    RequestCase{"Version", {"--version"}, true, 0, "Zavex 1.0", ""},
                    RequestCase{"HelpWinsOverVersion", {"--version", "--help"}, true, 0, "Usage:", ""},
                    RequestCase{"UnknownOption", {"--verbose"}, true, 2, "", "zavexgui: unknown option --verbose\n"},
                    RequestCase{"UnknownShortOption", {"-x"}, true, 2, "", "zavexgui: unknown option -x\n"},
                    RequestCase{"EndOfOptionsAlone", {"--"}, false, 0, "", ""},
                    RequestCase{"FileNamesAfterTheEndOfOptions", {"--", "--help", "-x", "--verbose"}, false, 0, "", ""},
                    RequestCase{
                        "OptionsBeforeTheEndOfOptions", {"--version", "--", "--help"}, true, 0, "Zavex 1.0", ""},
                    RequestCase{"OnlyTheFirstEndOfOptionsCounts", {"--", "--"}, false, 0, "", ""}),
    [](const auto& info) { return info.param.name; });

TEST(InformationRequests, TheUsageSaysWhatAStartDoesAndNeeds)
{
    const char* help[] = {"--help"};
    const std::string usage = AnswerInformationRequest(help).output;
    for (const char* needed : {"ZAVEX.SYS", "current folder", "root", "ZAVEX_DISPLAY", "ZAVEX.log", "--version"})
        EXPECT_NE(usage.find(needed), std::string::npos) << needed;
}

} // namespace
