#include "tests/afx/DocumentHarness.h"

#include "platform/kernel32/Resources.h"

namespace {
const zx::res::StringEntry kStrings[] = {
    {doc_test::kTemplateId, "Zavex\ntxt\nZavexG\ntxt files(*.txt)\n.txt\nZavexGui.Document\nZavexG Document\n"},
};
} // namespace

const zx::res::Module g_zavexApplicationResources{{}, {}, kStrings};

namespace doc_test {

IMPLEMENT_DYNCREATE(CTestDoc, CDocument)
BEGIN_MESSAGE_MAP(CTestDoc, CDocument)
    ON_COMMAND(ID_TEST_DOC, OnTestDoc)
    ON_COMMAND(ID_TEST_BOTH, OnTestBoth)
END_MESSAGE_MAP()

IMPLEMENT_DYNCREATE(CTestView, CView)
BEGIN_MESSAGE_MAP(CTestView, CView)
    ON_COMMAND(ID_TEST_VIEW, OnTestView)
    ON_COMMAND(ID_TEST_BOTH, OnTestBoth)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
    ON_COMMAND(ID_TEST_APP, OnTestApp)
END_MESSAGE_MAP()

CTestApp theApp;

} // namespace doc_test
