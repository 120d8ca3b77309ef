#include <gtest/gtest.h>

#include "platform/user32/MessageBoxLayout.h"

namespace {

using Lines = std::vector<std::string>;

const std::string kLongCaption(120, 'c');
constexpr const char* kAccessDenied = "Can't install driver Zavex : Access is denied. (errorcode = 5)";

TEST(MessageBoxLayout, AsWideAsTheTextNeedsUpToTheScreen)
{
    struct Case {
        const char* what;
        const char* text;
        const char* caption;
        bool icon;
        int buttons;
        int screenColumns;
        Lines lines;
        int columns;
    } cases[] = {
        {"a failure box on 100 columns keeps its line", kAccessDenied, "Zavex", true, 1, 100, {kAccessDenied},
         62 + 5 + 4},
        {"on 80 columns too", kAccessDenied, "Zavex", true, 1, 80, {kAccessDenied}, 62 + 5 + 4},
        {"on 40 columns it wraps at the screen's width", kAccessDenied, "Zavex", true, 1, 40,
         {"Can't install driver Zavex :", "Access is denied. (errorcode =", "5)"}, 30 + 5 + 4},
        {"without an icon the text has those columns too", kAccessDenied, "Zavex", false, 1, 40,
         {"Can't install driver Zavex : Access", "is denied. (errorcode = 5)"}, 39},
        {"a short text: the buttons set the width", "Done", "Zavex", false, 2, 80, {"Done"}, 24},
        {"a long caption is cut to the screen", "x", kLongCaption.c_str(), false, 1, 80, {"x"}, 80},
        {"buttons wider than the screen keep their room", "x", "Zavex", false, 3, 20, {"x"}, 34},
        {"an empty text", "", "Zavex", false, 1, 80, {""}, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const zx::user32::MessageBoxLayout layout =
            zx::user32::LayOutMessageBox(c.text, c.caption, c.icon, c.buttons, c.screenColumns);
        EXPECT_EQ(layout.lines, c.lines);
        EXPECT_EQ(layout.columns, c.columns);
        EXPECT_EQ(layout.buttonRow, layout.textRow + static_cast<int>(c.lines.size()) + 1);
        EXPECT_EQ(layout.rows, layout.buttonRow + 2);
    }
}

} // namespace
