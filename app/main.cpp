#include "app/CZavexGuiApp.h"

// The one application object.
CZavexGuiApp theApp;

int main(int argc, char** argv)
{
    return AfxWinMain(argc, argv);
}
