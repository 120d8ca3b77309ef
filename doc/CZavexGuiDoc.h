#pragma once
// The trace document: no data of its own (the rows live in the view's
// list), the fixed title "trace", never modified, and a store that writes
// the list as tab-separated text.
#include "platform/afx/afx.h"

class CZavexGuiDoc : public CDocument {
    DECLARE_DYNCREATE(CZavexGuiDoc)
public:
    CZavexGuiDoc();

    // In slot order.
    void Serialize(CArchive& ar) override;
    void SetTitle(LPCSTR lpszTitle) override;
    BOOL IsModified() override;
    void SetModifiedFlag(BOOL bModified = TRUE) override;
    BOOL OnNewDocument() override;
    BOOL OnSaveDocument(LPCSTR lpszPathName) override;

protected:
    DECLARE_MESSAGE_MAP()

private:
    void WriteRows(CArchive& ar, CListCtrl& list);
};
