/*
 * Takes a single document through New and Open. OpenDocumentFile reuses the document in m_pOnlyDoc
 * or creates one, makes sure it has a frame, initialises or loads the content and ends with the
 * frame's initial update. AddDocument and RemoveDocument keep m_pOnlyDoc in step with the base
 * class, and that pointer decides whether the next call creates or reuses.
 */
#include "platform/afx/CSingleDocTemplate.h"

#include "platform/afx/AfxMessageBox.h"
#include "platform/afx/CDocument.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CView.h"
#include "platform/afx/CWinApp.h"

IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass,
                                       const CRuntimeClass* pFrameClass, const CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass)
{
}

CSingleDocTemplate::~CSingleDocTemplate()
{
    // The document outlives nobody's template: it forgets this one.
    if (m_pOnlyDoc != nullptr)
        m_pOnlyDoc->m_pDocTemplate = nullptr;
}

// The position is the document's own address, so no list is needed to walk one element.
POSITION CSingleDocTemplate::GetFirstDocPosition() const
{
    return m_pOnlyDoc == nullptr ? nullptr : reinterpret_cast<POSITION>(m_pOnlyDoc);
}

// Yields the document once and clears the position, which ends the caller's loop. A position that
// is not the current document's gives null.
CDocument* CSingleDocTemplate::GetNextDoc(POSITION& rPos) const
{
    CDocument* document = rPos == reinterpret_cast<POSITION>(m_pOnlyDoc) ? m_pOnlyDoc : nullptr;
    rPos = nullptr;
    return document;
}

void CSingleDocTemplate::AddDocument(CDocument* pDoc)
{
    CDocTemplate::AddDocument(pDoc);
    m_pOnlyDoc = pDoc;
}

void CSingleDocTemplate::RemoveDocument(CDocument* pDoc)
{
    CDocTemplate::RemoveDocument(pDoc);
    // Removing some other document must not make the template forget the one it holds.
    if (m_pOnlyDoc == pDoc)
        m_pOnlyDoc = nullptr;
}

void CSingleDocTemplate::SetDefaultTitle(CDocument* pDocument)
{
    CString title;
    if (!GetDocString(title, docName))
        title = "Untitled";
    pDocument->SetTitle(title);
}

namespace {

CFrameWnd* FrameOf(CDocument* document)
{
    POSITION position = document->GetFirstViewPosition();
    CView* view = document->GetNextView(position);
    return view != nullptr ? view->GetParentFrame() : nullptr;
}

} // namespace

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible)
{
    CDocument* document = m_pOnlyDoc;
    CFrameWnd* frame = nullptr;
    const bool created = document == nullptr;
    if (!created) {
        // A refusal here ends the call before the frame, title or content has been touched.
        if (!document->SaveModified())
            return nullptr;
        // A document without a view gives null, and the block below then builds a frame for it.
        frame = FrameOf(document);
    } else {
        document = CreateNewDocument();
        if (document == nullptr) {
            AfxMessageBox(kFailedToCreateDocument);
            return nullptr;
        }
    }

    if (frame == nullptr) {
        // The frame's view must not delete the document if the frame fails.
        const BOOL autoDelete = document->m_bAutoDelete;
        document->m_bAutoDelete = FALSE;
        frame = CreateNewFrame(document, nullptr);
        // Restored before the result is tested, so the document gets its setting back whether or
        // not the frame was made.
        document->m_bAutoDelete = autoDelete;
        if (frame == nullptr) {
            AfxMessageBox(kFailedToCreateDocument);
            if (created)
                delete document;
            return nullptr;
        }
    }

    // A null path means New, any other means Open. In both branches a failure tears down only what
    // this call created; a reused document keeps its frame.
    if (lpszPathName == nullptr) {
        SetDefaultTitle(document);
        if (!document->OnNewDocument()) {
            if (created)
                frame->DestroyWindow(); // the document goes with its view
            return nullptr;
        }
    } else {
        // The flag is cleared before loading. If loading into a reused document fails, the old
        // value is put back, so changes that were unsaved before still count as unsaved.
        const BOOL wasModified = document->IsModified();
        document->SetModifiedFlag(FALSE);
        if (!document->OnOpenDocument(lpszPathName)) {
            if (created)
                frame->DestroyWindow();
            else
                document->SetModifiedFlag(wasModified);
            return nullptr;
        }
        document->SetPathName(lpszPathName);
    }

    CWinApp* app = AfxGetApp();
    // Set before the initial update, so code run by that update can already find the main window.
    // A main window that is already set is kept.
    if (created && app != nullptr && app->m_pMainWnd == nullptr)
        app->m_pMainWnd = frame;
    InitialUpdateFrame(frame, document, bMakeVisible);
    return document;
}
