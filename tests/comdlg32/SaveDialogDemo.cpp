// The save dialog on the terminal for the tmux test: it asks for a name
// proposing trace.txt in the current folder and, with the terminal given
// back, prints the choice.
#include <cstdio>

#include "platform/display/Display.h"
#include "platform/windows.h"

int main()
{
    char path[MAX_PATH] = "trace.txt";
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFilter = "txt files(*.txt)\0*.txt\0All Files (*.*)\0*.*\0";
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = path;
    ofn.nMaxFile = MAX_PATH;
    ofn.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT;
    ofn.lpstrDefExt = "txt";
    const BOOL chosen = GetSaveFileNameA(&ofn);
    zx::display::RestoreTerminal();
    if (chosen)
        std::printf("chosen=%s\n", path);
    else
        std::printf("cancelled error=%lu\n", static_cast<unsigned long>(CommDlgExtendedError()));
    return 0;
}
