/*
 * Keeps a document's path, title, modified flag and list of views in step while it is created,
 * loaded, saved and closed. Save, Save As and a Yes in SaveModified all end in DoSave, which
 * settles the name, has OnSaveDocument write through Serialize, and then adopts the path. Loading
 * and saving learn of failed transfers when they close the archive, and the reason travels as the
 * last error. The view list also governs lifetime: removing the last view leads through
 * OnChangedViewList to OnCloseDocument, which may delete the object.
 */
#include "platform/afx/CDocument.h"

#include <algorithm>

#include "platform/afx/AfxIds.h"
#include "platform/afx/AfxMessageBox.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CDocTemplate.h"
#include "platform/afx/CFile.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CView.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/FileErrorText.h"
#include "platform/comdlg32/comdlg32.h"

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
ON_COMMAND(ID_FILE_SAVE, OnFileSave)
ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

namespace {

// A saved trace is tens of megabytes: a large buffer keeps the number of
// writes, each a system call, small.
constexpr int kSaveBufferSize = 1 << 20;

// Positions are 1-based indices, so that the first is not null.
POSITION ToPosition(std::size_t index) { return reinterpret_cast<POSITION>(index + 1); }
std::size_t FromPosition(POSITION position) { return reinterpret_cast<std::size_t>(position) - 1; }

// A document is a file: a device (a terminal, /dev/zero) would be read for
// ever or for nothing. FALSE with the reason as the last error.
bool IsRegularFile(const CFile& file)
{
    // Asks the open file rather than its path, so the type judged is that of the file about to be
    // read even if the name has since come to mean another.
    CFileStatus status;
    if (!file.GetStatus(status))
        return false;
    if ((status.m_attribute & (CFile::device | CFile::directory)) != 0) {
        SetLastError(ERROR_BAD_FILE_TYPE);
        return false;
    }
    return true;
}

} // namespace

CDocument::~CDocument()
{
    // Views outliving their document must not reach back into it.
    for (CView* view : m_viewList)
        view->m_pDocument = nullptr;
    if (m_pDocTemplate != nullptr)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCSTR lpszTitle)
{
    m_strTitle = lpszTitle;
    for (CView* view : m_viewList)
        if (CFrameWnd* frame = view->GetParentFrame())
            frame->OnUpdateFrameTitle(TRUE);
}

BOOL CDocument::IsModified() { return m_bModified; }

void CDocument::SetModifiedFlag(BOOL bModified) { m_bModified = bModified; }

void CDocument::SetPathName(LPCSTR lpszPathName, BOOL)
{
    m_strPathName = lpszPathName;
    // The title is the file's name without its folder.
    CString name = m_strPathName;
    // For "C:\logs\run.txt" the last separator is at 7, so the title is "run.txt". With no
    // separator both searches give -1 and Mid(0) keeps the whole name.
    int slash = std::max(name.ReverseFind('\\'), name.ReverseFind('/'));
    SetTitle(name.Mid(slash + 1));
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    // Emptied directly: SetPathName would also set the title, here to an empty one.
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCSTR lpszPathName)
{
    CFile file;
    if (!file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite) || !IsRegularFile(file)) {
        ReportFileError(lpszPathName, FALSE);
        return FALSE;
    }
    // Only now, with the file open and accepted, are the old contents dropped, so a name that
    // can't be opened leaves the document as it was. A failure during the load can't be undone
    // that way; the contents are then deleted again so that no half-read data remains.
    DeleteContents();
    SetModifiedFlag(TRUE); // until the load has finished
    CArchive loadArchive(&file, CArchive::load | CArchive::bNoFlushOnDelete);
    loadArchive.m_pDocument = this;
    // The wait cursor is counted up here and down after Close, so nothing between the two calls
    // may return early.
    AfxGetApp()->DoWaitCursor(1);
    Serialize(loadArchive);
    const BOOL loaded = loadArchive.Close();
    AfxGetApp()->DoWaitCursor(-1);
    if (!loaded) {
        ReportFileError(lpszPathName, FALSE);
        DeleteContents();
        return FALSE;
    }
    file.Close();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCSTR lpszPathName)
{
    // Cleared before the open, so that after a failure RemoveFailedSave can tell a file this save
    // has truncated or created from one it never got to touch.
    m_bSaveOpenedFile = false;
    CFile file;
    if (!file.Open(lpszPathName, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive)) {
        ReportFileError(lpszPathName, TRUE);
        return FALSE;
    }
    m_bSaveOpenedFile = true;
    // With bNoFlushOnDelete the explicit Close below is the one place where the buffer is flushed
    // and its result seen. The archive is declared after the file and so is destroyed before it.
    CArchive saveArchive(&file, CArchive::store | CArchive::bNoFlushOnDelete, kSaveBufferSize);
    saveArchive.m_pDocument = this;
    AfxGetApp()->DoWaitCursor(1);
    Serialize(saveArchive);
    // Everything buffered must reach the file, and the file must close
    // cleanly, before the save counts as done.
    const BOOL saved = saveArchive.Close() && file.Close();
    AfxGetApp()->DoWaitCursor(-1);
    if (!saved) {
        ReportFileError(lpszPathName, TRUE);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::ReportFileError(LPCSTR lpszPathName, BOOL bSaving)
{
    AfxMessageBox(zx::afx::FileErrorText(lpszPathName, bSaving, GetLastError()));
}

void CDocument::OnCloseDocument()
{
    // Destroying the frames destroys the views, which would delete this
    // document half-way: hold that until the end.
    const BOOL autoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE;
    // Each pass must shorten the list or the loop would not end: either destroying the window took
    // the view out, or the view is still at the front and is removed by hand. RemoveView can't
    // re-enter this method meanwhile, because OnChangedViewList finds m_bAutoDelete off.
    while (!m_viewList.empty()) {
        CView* view = m_viewList.front();
        CFrameWnd* frame = view->GetParentFrame();
        if (frame != nullptr && ::IsWindow(frame->m_hWnd))
            frame->DestroyWindow();
        else
            view->DestroyWindow();
        // A view that stays (its window already gone) is let go.
        if (!m_viewList.empty() && m_viewList.front() == view)
            RemoveView(view);
    }
    m_bAutoDelete = autoDelete;
    DeleteContents();
    // Must stay the last step: no member may be used after it, here or in the RemoveView and
    // OnChangedViewList calls that may have led here.
    if (m_bAutoDelete)
        delete this;
}

void CDocument::DeleteContents() {}

// Yes counts as consent only if the save succeeds, so a failed save or a cancelled file dialog
// also returns FALSE and keeps the document. Any answer but Yes and Cancel lets the changes go.
BOOL CDocument::SaveModified()
{
    if (!IsModified())
        return TRUE;
    CString name = m_strPathName.IsEmpty() ? m_strTitle : m_strPathName;
    CString prompt = "Save changes to " + name + "?";
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL)) {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        return DoFileSave();
    default:
        return TRUE;
    }
}

BOOL CDocument::DoFileSave()
{
    CFileStatus status;
    // A null name makes DoSave ask. A path whose file has been deleted, has become read-only or is
    // now a folder is thus offered as the proposal instead of being written to.
    if (m_strPathName.IsEmpty() || !CFile::GetStatus(m_strPathName, status) ||
        (status.m_attribute & (CFile::readOnly | CFile::directory)) != 0)
        return DoSave(nullptr);
    return DoSave(m_strPathName);
}

BOOL CDocument::DoSave(LPCSTR lpszPathName, BOOL bReplace)
{
    CString newName = lpszPathName;
    const bool asked = newName.IsEmpty();
    if (asked) {
        newName = m_strPathName;
        // A name is made up only for a document without a path that is to adopt the result; a copy
        // of such a document starts from an empty proposal. The extension is appended as the
        // template gives it, dot included.
        if (bReplace && newName.IsEmpty()) {
            newName = zx::afx::ProposedFileName(m_strTitle);
            CString extension;
            if (m_pDocTemplate != nullptr && m_pDocTemplate->GetDocString(extension, CDocTemplate::filterExt) &&
                !extension.IsEmpty())
                newName += extension;
        }
        if (!AfxGetApp()->DoPromptFileName(newName, bReplace ? "Save As" : "Save Copy As",
                                           OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT, FALSE,
                                           m_pDocTemplate))
            return FALSE;
    }
    // OnSaveDocument has already told the user of a failure. Clean-up applies just to a name
    // chosen in this call; a file saved under a name the caller passed is not removed.
    if (!OnSaveDocument(newName)) {
        if (asked)
            RemoveFailedSave(newName);
        return FALSE;
    }
    if (bReplace)
        SetPathName(newName);
    return TRUE;
}

void CDocument::RemoveFailedSave(LPCSTR lpszPathName)
{
    // The status query and the removal may both overwrite the last error, so the save's own reason
    // is put back for the caller.
    const DWORD reason = GetLastError();
    CFileStatus status;
    // Only a plain file is ours to remove: never a device such as a full disk's.
    if (m_bSaveOpenedFile && CFile::GetStatus(lpszPathName, status) &&
        (status.m_attribute & (CFile::directory | CFile::device)) == 0)
        CFile::Remove(lpszPathName);
    SetLastError(reason);
}

void CDocument::OnFileSave() { DoFileSave(); }

void CDocument::OnFileSaveAs() { DoSave(nullptr); }

POSITION CDocument::GetFirstViewPosition() const { return m_viewList.empty() ? nullptr : ToPosition(0); }

// Returns the view at rPosition and moves rPosition on, to null after the last. With two views,
// position 1 gives index 0 and becomes 2, then 2 gives index 1 and becomes null. Positions are
// plain indices, so removing a view during a walk shifts the later ones down and the walk skips
// one.
CView* CDocument::GetNextView(POSITION& rPosition) const
{
    if (rPosition == nullptr)
        return nullptr;
    const std::size_t index = FromPosition(rPosition);
    CView* view = index < m_viewList.size() ? m_viewList[index] : nullptr;
    rPosition = index + 1 < m_viewList.size() ? ToPosition(index + 1) : nullptr;
    return view;
}

void CDocument::AddView(CView* pView)
{
    if (pView == nullptr || std::find(m_viewList.begin(), m_viewList.end(), pView) != m_viewList.end())
        return;
    // A view belongs to one document at a time. Leaving its old one may delete that document, if
    // this was its last view and it deletes itself.
    if (pView->m_pDocument != nullptr && pView->m_pDocument != this)
        pView->m_pDocument->RemoveView(pView);
    m_viewList.push_back(pView);
    pView->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* pView)
{
    auto it = std::find(m_viewList.begin(), m_viewList.end(), pView);
    if (it == m_viewList.end())
        return;
    m_viewList.erase(it);
    pView->m_pDocument = nullptr;
    // Comes last because it may delete this document when the list has become empty; the view's
    // back pointer is cleared before that.
    OnChangedViewList();
}

void CDocument::OnChangedViewList()
{
    if (m_viewList.empty() && m_bAutoDelete)
        OnCloseDocument();
}

// A null pSender updates every view; otherwise the sender is left out, having presumably made the
// change itself. OnUpdate must not add or remove views of this document, since that would
// invalidate the loop over the vector.
void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint)
{
    for (CView* view : m_viewList)
        if (view != pSender)
            view->OnUpdate(pSender, lHint, pHint);
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo)
{
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // The template is asked only when no handler in the document's own map chain took the command;
    // without a template the answer is FALSE.
    return m_pDocTemplate != nullptr && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
