/*
 * Checks how ParseTraceOptions turns a command line into either a TraceOptions or a text saying
 * why the line was refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TraceOptions.h"

namespace {

// Folds both outcomes into one string: the reason after a refusal, an empty string after success.
// A refusal without a reason therefore looks like success.
std::string ErrorOf(const std::vector<std::string>& arguments)
{
    auto parsed = ParseTraceOptions(arguments);
    return std::holds_alternative<std::string>(parsed) ? std::get<std::string>(parsed) : "";
}

TEST(TraceOptions, WhatToWatchAndHowToWrite)
{
    auto parsed = ParseTraceOptions({"-f", "-c", "--format", "json", "-o", "out.txt", "-p", "12,345", "-n", "sshd",
                                     "-p", "7", "--", "ls", "-la", "--", "/usr"});
    // The streamed std::get runs only when the check fails, which is when the variant holds the
    // text.
    ASSERT_TRUE(std::holds_alternative<TraceOptions>(parsed)) << std::get<std::string>(parsed);
    const TraceOptions& options = std::get<TraceOptions>(parsed);
    EXPECT_EQ(options.processIds, (std::vector<DWORD>{12, 345, 7}));
    EXPECT_EQ(options.names, std::vector<std::string>{"sshd"});
    // Everything after the first -- belongs to the command, options too.
    EXPECT_EQ(options.command, (std::vector<std::string>{"ls", "-la", "--", "/usr"}));
    EXPECT_TRUE(options.followChildren);
    EXPECT_TRUE(options.summary);
    EXPECT_EQ(options.format, OutputFormat::Json);
    EXPECT_EQ(options.outputPath, "out.txt");
}

TEST(TraceOptions, BadLinesAreRefusedWithAReason)
{
    const std::vector<std::string> cases[] = {
        {},
        {"-f"},
        {"-p"},
        {"-p", "0"},
        {"-p", "65536"}, // the driver's ids have 16 bits
        {"-p", "12,"},
        {"-p", "1x"},
        {"-n", ""},
        {"-o"},
        {"--format", "xml", "-p", "1"},
        {"--"},
        {"-x", "-p", "1"},
    };
    for (const auto& arguments : cases) {
        std::string line;
        // Brackets keep an empty argument visible in the failure message.
        for (const auto& argument : arguments)
            line += "[" + argument + "]";
        EXPECT_NE(ErrorOf(arguments), "") << line;
    }
    // Help needs no target to watch, and 65535 is the largest id accepted, one below the refused
    // 65536.
    EXPECT_EQ(ErrorOf({"--help"}), "");
    EXPECT_EQ(ErrorOf({"-p", "65535"}), "");
}

} // namespace
