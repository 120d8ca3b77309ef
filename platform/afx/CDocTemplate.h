#pragma once
// A document template joins a document class, a frame class and a view
// class under one resource id, whose string holds the document's names
// (seven newline-separated fields), and creates the three by run-time class.
#include "platform/afx/CCmdTarget.h"
#include "platform/afx/CMap.h"
#include "platform/afx/CString.h"

class CDocument;
class CFrameWnd;

class CDocTemplate : public CCmdTarget {
    DECLARE_DYNAMIC(CDocTemplate)
public:
    enum DocStringIndex {
        windowTitle,     // caption of the main window
        docName,         // default title of a new document
        fileNewName,     // name in the New list
        filterName,      // file type shown in the file dialogs
        filterExt,       // ".txt": pattern, default extension, suffix of a proposed name
        regFileTypeId,   // registry name of the file type
        regFileTypeName, // its readable name
    };

    ~CDocTemplate() override;

    // FALSE (and empty) when the field is absent or empty.
    virtual BOOL GetDocString(CString& rString, DocStringIndex index) const;
    // Reads the document string of m_nIDResource; done on registration.
    virtual void LoadTemplate();

    virtual POSITION GetFirstDocPosition() const = 0;
    virtual CDocument* GetNextDoc(POSITION& rPos) const = 0;
    virtual void AddDocument(CDocument* pDoc);
    virtual void RemoveDocument(CDocument* pDoc);

    // A new document of the document class, added to this template; null
    // (with the reason as last error) when the class can't make one.
    virtual CDocument* CreateNewDocument();
    // A new frame, with its view, showing pDoc; null when it can't be made.
    virtual CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther);
    virtual void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible = TRUE);
    // With a path, opens that file as the document, else makes a new one.
    virtual CDocument* OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible = TRUE) = 0;
    // The document name field, else "Untitled".
    virtual void SetDefaultTitle(CDocument* pDocument) = 0;

    UINT m_nIDResource;
    const CRuntimeClass* m_pDocClass;
    const CRuntimeClass* m_pFrameClass;
    const CRuntimeClass* m_pViewClass;
    CString m_strDocStrings;

protected:
    CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
                 const CRuntimeClass* pViewClass);
};

// The framework's message when a template could not make a document.
constexpr LPCSTR kFailedToCreateDocument = "Can't create an empty document.";
