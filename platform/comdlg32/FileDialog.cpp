#include "platform/comdlg32/comdlg32.h"

namespace {
thread_local DWORD t_lastDialogError = 0;
}

DWORD CommDlgExtendedError() { return t_lastDialogError; }

BOOL GetOpenFileNameA(LPOPENFILENAMEA)
{
    t_lastDialogError = CDERR_DIALOGFAILURE;
    return FALSE;
}

BOOL GetSaveFileNameA(LPOPENFILENAMEA)
{
    t_lastDialogError = CDERR_DIALOGFAILURE;
    return FALSE;
}
