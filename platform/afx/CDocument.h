#pragma once
// A document: the data behind one or more views, its file path and title,
// and the framework's file commands (Save, Save As). It is created by its
// template and, by default, deletes itself when its last view is gone.
#include <vector>

#include "platform/afx/CCmdTarget.h"
#include "platform/afx/CMap.h"
#include "platform/afx/CString.h"

class CArchive;
class CDocTemplate;
class CFrameWnd;
class CView;

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    ~CDocument() override;

    // Overridable slots a document most often replaces, in this order
    // (Serialize comes from CObject).
    virtual void SetTitle(LPCSTR lpszTitle);
    virtual BOOL IsModified();
    virtual void SetModifiedFlag(BOOL bModified = TRUE);
    // Empties the path, deletes the contents, clears the modified flag.
    virtual BOOL OnNewDocument();
    // Creates or truncates the file, stores through Serialize, closes it;
    // a failure is reported to the user naming the file and the reason.
    virtual BOOL OnSaveDocument(LPCSTR lpszPathName);

    // Opens the file for reading (which must succeed) and loads through
    // Serialize; reported like a save.
    virtual BOOL OnOpenDocument(LPCSTR lpszPathName);
    virtual void OnCloseDocument();
    virtual void DeleteContents();
    // TRUE when the document may be replaced or closed; asks the user only
    // when the document is modified.
    virtual BOOL SaveModified();
    // Saves to lpszPathName, or with a null or empty one asks for a name
    // first (proposing the path, else the title and the default extension).
    // bReplace: the name becomes the document's path.
    virtual BOOL DoSave(LPCSTR lpszPathName, BOOL bReplace = TRUE);
    // Save: to the path when the file exists and may be written, else as
    // Save As.
    virtual BOOL DoFileSave();
    // Tells the user that the file could not be saved or opened; the last
    // error is the reason.
    virtual void ReportFileError(LPCSTR lpszPathName, BOOL bSaving);

    const CString& GetTitle() const { return m_strTitle; }
    const CString& GetPathName() const { return m_strPathName; }
    virtual void SetPathName(LPCSTR lpszPathName, BOOL bAddToMRU = TRUE);
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    // Views
    POSITION GetFirstViewPosition() const;
    CView* GetNextView(POSITION& rPosition) const;
    void AddView(CView* pView);
    void RemoveView(CView* pView);
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);
    virtual void OnChangedViewList();

    // The document's own map, then its template's.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

    afx_msg void OnFileSave();
    afx_msg void OnFileSaveAs();

    // Set by the template that creates the document.
    CDocTemplate* m_pDocTemplate = nullptr;
    // Deleted with its last view.
    BOOL m_bAutoDelete = TRUE;

protected:
    CDocument() = default;

    CString m_strTitle;
    CString m_strPathName;
    BOOL m_bModified = FALSE;

    DECLARE_MESSAGE_MAP()

private:
    // Removes a file that this save created or truncated; a file that it
    // could not open is left as it was.
    void RemoveFailedSave(LPCSTR lpszPathName);

    std::vector<CView*> m_viewList;
    bool m_bSaveOpenedFile = false;
};
