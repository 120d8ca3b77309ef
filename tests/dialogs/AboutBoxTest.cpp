// The about box's template on the cell screen: its frame, its texts where
// the template puts them, the icon's glyph, OK as the default button.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/afx/FrameworkIds.h"
#include "res/resource.h"
#include "tests/dialogs/DialogHarness.h"

namespace {

// The cell column where `needle` starts in a screen line (UTF-8: one cell a
// code point), or -1.
int Column(const std::string& line, const std::string& needle)
{
    std::size_t at = line.find(needle);
    if (at == std::string::npos)
        return -1;
    int cells = 0;
    for (std::size_t i = 0; i < at; ++i)
        cells += (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80;
    return cells;
}

std::vector<std::string> Lines(const std::string& screen)
{
    std::vector<std::string> lines;
    std::istringstream in(screen);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(AboutBox, ShowsItsCaptionTextsIconAndDefaultButton)
{
    HWND about = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(IDD_ABOUT), nullptr, nullptr, 0);
    ASSERT_TRUE(about);
    ShowWindow(about, SW_SHOW);
    UpdateWindow(about);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
    for (HWND child = GetWindow(about, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        UpdateWindow(child);

    RECT frame{}, client{};
    GetWindowRect(about, &frame);
    GetClientRect(about, &client);
    const auto grain = zx::display::CurrentDisplay().grain();
    const int left = frame.left / grain.width, top = frame.top / grain.height;
    EXPECT_EQ(frame.bottom - frame.top - client.bottom, GetSystemMetrics(SM_CYCAPTION)) << "the caption is the frame's";

    const std::vector<std::string> rows = Lines(zx::display::CurrentDisplay().screen().toString());
    ASSERT_GT(rows.size(), static_cast<std::size_t>(top + 5));
    auto at = [&](int row) { return rows[static_cast<std::size_t>(top + row)].substr(static_cast<std::size_t>(left)); };
    EXPECT_EQ(at(0).rfind(" About Zavex", 0), 0u) << at(0);
    EXPECT_NE(at(0).find("[X]"), std::string::npos) << "WS_SYSMENU: the close box";
    EXPECT_EQ(at(0).find("[-]"), std::string::npos) << "a dialog frame has no system box";
    // Texts at their template places: 40 units across is 10 characters, 8 down a line.
    EXPECT_EQ(Column(at(2), "Zavex GUI Version 1.0(beta)"), 10) << at(2);
    EXPECT_NE(at(2).find("[ OK ]"), std::string::npos) << "OK, the default button, beside the first line";
    EXPECT_EQ(Column(at(3), "\xE2\x9A\x92"), 3) << "the application icon's glyph, 11 units in";
    EXPECT_EQ(Column(at(3), "Zavex kernel driver"), 10) << at(3);
    std::string notice = at(5);
    EXPECT_NE(notice.find("Copyright (C) the Zavex authors."), std::string::npos) << notice;
    EXPECT_GT(notice.find("Copyright"), 12u) << "centred in its control";

    EXPECT_EQ(LOWORD(SendMessageA(about, DM_GETDEFID, 0, 0)), IDOK);
    DestroyWindow(about);
}

} // namespace
