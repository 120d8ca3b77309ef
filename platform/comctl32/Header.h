#pragma once
// The "SysHeader32" window: a HeaderModel shown as a row of buttons, the
// HDM_ messages, and the mouse: a press on an item is HDN_ITEMCLICKA, a
// drag of a divider HDN_TRACKA for each new width and HDN_ENDTRACKA at the
// release, all to the parent. One object per window, on its thread.
#include "platform/comctl32/HeaderGeometry.h"
#include "platform/comctl32/HeaderModel.h"

namespace zx::comctl32 {

class Header {
public:
    explicit Header(HWND hwnd);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    HeaderLayout layout() const;

    LRESULT insertItem(int index, const HDITEMA* item);
    LRESULT deleteItem(int index);
    LRESULT getItem(int index, HDITEMA* item) const;
    LRESULT setItem(int index, const HDITEMA* item);
    LRESULT getItemRect(int index, RECT* rect) const;
    LRESULT layoutIn(HDLAYOUT* layout) const;
    LRESULT hitTest(HDHITTESTINFO* info) const;

    void paint();
    void onButtonDown(POINT point);
    void onMouseMove(POINT point);
    void endTrack();
    void notify(UINT code, int item, HDITEMA* pitem = nullptr);

    HWND m_hwnd;
    int m_height; // what HDM_LAYOUT gives it
    HeaderModel m_model;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    int m_tracked = -1; // the item whose divider is being dragged
    int m_trackStartX = 0;
    int m_trackStartWidth = 0;
};

LRESULT CALLBACK HeaderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace zx::comctl32
