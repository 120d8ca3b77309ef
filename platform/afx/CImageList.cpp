/*
 * Ties list handles to CImageList objects in two ways. Create and Attach give an object a list to
 * own, while FromHandle makes a temporary object for a handle that somebody else owns. The
 * temporaries sit in a map kept per thread, and a repeated handle gets the same object until
 * DeleteTemporaryImageLists empties that thread's map.
 */
#include "platform/afx/CImageList.h"

#include <memory>
#include <unordered_map>

namespace {
// Temporary objects never own their list.
struct DetachAndDelete {
    void operator()(CImageList* list) const
    {
        // Without this the destructor would destroy a list that the object does not own.
        list->Detach();
        delete list;
    }
};
thread_local std::unordered_map<HIMAGELIST, std::unique_ptr<CImageList, DetachAndDelete>> t_temporaryImageLists;
} // namespace

// Pointers got from FromHandle on this thread dangle after this.
void zx::afx::DeleteTemporaryImageLists() { t_temporaryImageLists.clear(); }

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow)
{
    return Attach(ImageList_Create(cx, cy, nFlags, nInitial, nGrow));
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask)
{
    LPCSTR resource = reinterpret_cast<LPCSTR>(static_cast<UINT_PTR>(nBitmapID));
    return Attach(ImageList_LoadBitmapA(nullptr, resource, cx, nGrow, crMask));
}

BOOL CImageList::DeleteImageList()
{
    if (m_hImageList == nullptr)
        return FALSE;
    return ImageList_Destroy(Detach());
}

BOOL CImageList::Attach(HIMAGELIST hImageList)
{
    if (hImageList == nullptr || m_hImageList != nullptr)
        return FALSE;
    m_hImageList = hImageList;
    return TRUE;
}

HIMAGELIST CImageList::Detach()
{
    HIMAGELIST handle = m_hImageList;
    m_hImageList = nullptr;
    return handle;
}

CImageList* CImageList::FromHandle(HIMAGELIST hImageList)
{
    if (hImageList == nullptr)
        return nullptr;
    auto& slot = t_temporaryImageLists[hImageList];
    if (!slot) {
        slot.reset(new CImageList);
        slot->m_hImageList = hImageList;
    }
    return slot.get();
}
