#include "doc/CZavexGuiDoc.h"

IMPLEMENT_DYNCREATE(CZavexGuiDoc, CDocument)

BEGIN_MESSAGE_MAP(CZavexGuiDoc, CDocument)
END_MESSAGE_MAP()

namespace {

constexpr int kCellBufferSize = 255;
constexpr char kTab = '\t';
constexpr char kLineEnd[] = {'\r', '\n'};

} // namespace

CZavexGuiDoc::CZavexGuiDoc() = default;

void CZavexGuiDoc::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
        return;
    POSITION position = GetFirstViewPosition();
    CView* view = GetNextView(position);
    if (view == nullptr || !view->IsKindOf(RUNTIME_CLASS(CListView)))
        return;
    WriteRows(ar, static_cast<CListView*>(view)->GetListCtrl());
}

// The list may grow while this runs (a capture's rows wait for the
// user-interface thread, which is busy here), so the row count and the
// columns are asked again for every row.
void CZavexGuiDoc::WriteRows(CArchive& ar, CListCtrl& list)
{
    char text[kCellBufferSize];
    for (int row = 0; row < list.GetItemCount(); ++row) {
        LVCOLUMNA column{};
        column.mask = LVCF_FMT | LVCF_WIDTH;
        for (int c = 0; list.GetColumn(c, &column); ++c) {
            if (list.GetItemText(row, c, text, kCellBufferSize) > 0) {
                ar.WriteString(text);
                ar.Write(&kTab, 1);
            }
        }
        ar.Write(kLineEnd, sizeof kLineEnd);
    }
}

void CZavexGuiDoc::SetTitle(LPCSTR) { CDocument::SetTitle("trace"); }

BOOL CZavexGuiDoc::IsModified() { return CDocument::IsModified(); }

void CZavexGuiDoc::SetModifiedFlag(BOOL bModified) { CDocument::SetModifiedFlag(bModified); }

BOOL CZavexGuiDoc::OnNewDocument() { return CDocument::OnNewDocument(); }

BOOL CZavexGuiDoc::OnSaveDocument(LPCSTR lpszPathName) { return CDocument::OnSaveDocument(lpszPathName); }
