#include "app/CZavexGuiApp.h"

// The one application object.
CZavexGuiApp theApp;

int main(int argc, char** argv)
{
    const int code = AfxWinMain(argc, argv);
    // Whoever started the program (a script, a desktop) learns that it could
    // not start; the box has told the person.
    return code == 0 && theApp.m_bStartupFailed ? 1 : code;
}
