// The process filter dialog on the terminal for the tmux test: it runs the
// dialog over this machine's processes and, with the terminal given back,
// prints what the dialog handed over.
#include <cstdio>

#include "platform/display/Display.h"
#include "process/CProcessFilterDlg.h"

int main()
{
    CProcessFilterDlg dialog;
    INT_PTR result = dialog.DoModal();
    ProcessNameMap names;
    CWordArray ids;
    if (result == IDOK)
        dialog.GetResults(names, ids);
    zx::display::RestoreTerminal();
    std::printf("result=%d selected=", static_cast<int>(result));
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        std::printf("%u,", static_cast<unsigned>(ids[i]));
    std::printf(" names=%d\n", static_cast<int>(names.GetCount()));
    return 0;
}
