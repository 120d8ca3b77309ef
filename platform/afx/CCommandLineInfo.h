#pragma once
// What the command line asks the application to do at start-up. The
// framework's rules: no argument makes a new document; the first argument
// that is not a flag names a file to open. Flags begin with '-' (a leading
// '/' starts a path here) and are otherwise ignored.
#include "platform/afx/CString.h"

class CCommandLineInfo {
public:
    enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppUnregister, FileNothing = -1 };

    CCommandLineInfo() = default;
    virtual ~CCommandLineInfo() = default;

    // One argument: without its '-' when bFlag; bLast for the final one.
    virtual void ParseParam(LPCSTR pszParam, BOOL bFlag, BOOL bLast);

    int m_nShellCommand = FileNew;
    CString m_strFileName;
    BOOL m_bShowSplash = TRUE;
};
