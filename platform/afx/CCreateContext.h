#pragma once
// What a frame needs to build its contents: the view class to create, the
// document it shows, and the template that asked. Handed to the frame's
// window as its creation parameter and on to the view's.
#include "platform/afx/CRuntimeClass.h"

class CDocument;
class CDocTemplate;
class CView;
class CFrameWnd;

struct CCreateContext {
    const CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CView* m_pLastView = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};
