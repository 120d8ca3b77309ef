#include "tests/doc/ExportHarness.h"

namespace export_test {

IMPLEMENT_DYNCREATE(CRowsView, CListView)

// The application's command map, as a program's own would have it.
class CExportApp : public CWinApp {
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CExportApp, CWinApp)
ON_COMMAND(ID_FILE_NEW, OnFileNew)
ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
END_MESSAGE_MAP()

CExportApp theApp;

} // namespace export_test
