/*
 * Ties a resource id to a document, a frame and a view class, and creates the first two through
 * their runtime classes. CreateNewDocument links the document back to its template; CreateNewFrame
 * passes document, view class and template to LoadFrame in a context, and InitialUpdateFrame then
 * starts the finished frame.
 */
#include "platform/afx/CDocTemplate.h"

#include "platform/afx/AfxMessageBox.h"
#include "platform/afx/CCreateContext.h"
#include "platform/afx/CDocument.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/kernel32/Resources.h"

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)

CDocTemplate::CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
                           const CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass)
{
    LoadTemplate();
}

CDocTemplate::~CDocTemplate() = default;

void CDocTemplate::LoadTemplate()
{
    if (const char* text = zx::res::FindString(static_cast<WORD>(m_nIDResource)))
        m_strDocStrings = text;
}

BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const
{
    std::string_view fields = m_strDocStrings.View();
    // Each pass drops one field and its newline. For "Main\nDoc\nText" and index 2, two passes
    // leave "Text"; index 3 finds no further newline, empties rString and returns FALSE.
    for (int i = 0; i < index; ++i) {
        const std::size_t end = fields.find('\n');
        if (end == std::string_view::npos) {
            rString.Empty();
            return FALSE;
        }
        fields.remove_prefix(end + 1);
    }
    rString = CString(fields.substr(0, fields.find('\n')));
    // A field that is present but empty gives FALSE as well, just like a missing one.
    return !rString.IsEmpty();
}

void CDocTemplate::AddDocument(CDocument* pDoc)
{
    if (pDoc != nullptr)
        pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* pDoc)
{
    // A document that has since been added to another template keeps that link.
    if (pDoc != nullptr && pDoc->m_pDocTemplate == this)
        pDoc->m_pDocTemplate = nullptr;
}

CDocument* CDocTemplate::CreateNewDocument()
{
    if (m_pDocClass == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    CObject* object = m_pDocClass->CreateObject();
    auto* document =
        object != nullptr && object->IsKindOf(RUNTIME_CLASS(CDocument)) ? static_cast<CDocument*>(object) : nullptr;
    if (document == nullptr) {
        // An object of the wrong class has no other owner yet, so it is freed here; when
        // CreateObject returned null, the delete does nothing.
        delete object;
        SetLastError(ERROR_INVALID_FUNCTION);
        return nullptr;
    }
    AddDocument(document);
    return document;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther)
{
    // Lives on the stack, so its address is good only until this call returns.
    CCreateContext context;
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    if (m_pFrameClass == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    CObject* object = m_pFrameClass->CreateObject();
    auto* frame =
        object != nullptr && object->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(object) : nullptr;
    if (frame == nullptr) {
        delete object;
        // Set after the delete, so that nothing the destructor does can replace the code the
        // caller reads.
        SetLastError(ERROR_INVALID_FUNCTION);
        return nullptr;
    }
    // A frame that fails deletes itself (PostNcDestroy).
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context))
        return nullptr;
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible)
{
    // Accepts the null that CreateNewFrame returns on failure and does nothing with it.
    if (pFrame != nullptr)
        pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}
