/*
 * Feeds short script texts to the parser and compares the resulting steps, or the exact error
 * text, with what is expected. Parsing takes nothing but a string, so no device or engine is set
 * up. The error texts are compared whole, so a change of a limit or of wording in the parser has
 * to be repeated here.
 */
#include <gtest/gtest.h>

#include "zavexsys/sim/SimScript.h"

using namespace zavexsys::sim;

namespace {

TEST(SimScript, StepsAreReadInOrder)
{
    // One text mixes a comment line, leading blanks, a trailing comment, an empty line and a CR LF
    // ending, none of which may yield a step or an error.
    const auto outcome = ParseScript("# comment\n  call 7 x3  # three\n\ncall 65535\r\nsleep 20\nend\n");
    ASSERT_TRUE(outcome.ok) << outcome.error;
    // A call without a count gets count 1, and the fields that a kind does not use stay 0, since
    // steps are compared field by field.
    const std::vector<Step> expected{{Step::Kind::Call, 7, 3, 0},
                                     {Step::Kind::Call, 65535, 1, 0},
                                     {Step::Kind::Sleep, 0, 0, 20}};
    EXPECT_EQ(outcome.script.steps, expected);
    EXPECT_FALSE(outcome.script.repeats);
    EXPECT_TRUE(ParseScript("call 1\nsleep 1").script.repeats);
}

TEST(SimScript, ErrorsNameTheirLine)
{
    struct Case {
        const char* text;
        const char* error;
    };
    // Ranges are probed one past their ends, such as 65536, x0 and x100001. The last two errors
    // concern the script as a whole and so carry no line number.
    const Case cases[] = {
        {"call", "line 1: expected \"call N [xK]\" with N from 0 to 65535"},
        {"call 65536\nend", "line 1: expected \"call N [xK]\" with N from 0 to 65535"},
        {"call -1\nend", "line 1: expected \"call N [xK]\" with N from 0 to 65535"},
        {"\ncall 1 3\nend", "line 2: expected a count \"xK\" with K from 1 to 100000"},
        {"call 1 x0\nend", "line 1: expected a count \"xK\" with K from 1 to 100000"},
        {"call 1 x100001\nend", "line 1: expected a count \"xK\" with K from 1 to 100000"},
        {"sleep 0\nend", "line 1: expected \"sleep MS\" with MS from 1 to 60000"},
        {"sleep 60001\nend", "line 1: expected \"sleep MS\" with MS from 1 to 60000"},
        {"jump 3", "line 1: unknown step \"jump\""},
        {"end\ncall 1", "line 2: nothing may follow \"end\""},
        {"end now", "line 1: \"end\" takes nothing"},
        {"call 1 x5", "a script that repeats needs a \"sleep\" (or ends with \"end\")"},
        {"", "a script that repeats needs a \"sleep\" (or ends with \"end\")"},
    };
    for (const auto& c : cases) {
        const auto outcome = ParseScript(c.text);
        EXPECT_FALSE(outcome.ok) << c.text;
        EXPECT_EQ(outcome.error, c.error) << c.text;
    }
}

TEST(SimScript, TheDefaultScriptIsSound)
{
    const auto outcome = ParseScript(DefaultScript());
    ASSERT_TRUE(outcome.ok) << outcome.error;
    EXPECT_TRUE(outcome.script.repeats);
}

} // namespace
