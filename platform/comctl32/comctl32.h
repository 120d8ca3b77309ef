#pragma once
// Common controls: the report list view ("SysListView32"), its header
// ("SysHeader32") and image lists.
// The list view is a window class of user32; its model, geometry and hit
// tests are pure and live beside it (ListModel.h, ListGeometry.h).
#include "platform/gdi32/gdi32.h"
#include "platform/user32/user32.h"

// Registers the control classes; safe to call any number of times, from any thread.
void InitCommonControls();

inline constexpr const char WC_LISTVIEWA[] = "SysListView32";

// Notifications (WM_NOTIFY) and owner drawing (WM_DRAWITEM)
struct NMHDR {
    // NMHDR is the first member of NMLISTVIEW and NMHEADERA, so a WM_NOTIFY handler can read any
    // of them as an NMHDR, look at code, and only then cast to the larger type.
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};
using LPNMHDR = NMHDR*;

constexpr UINT ODT_LISTVIEW = 102;
constexpr UINT ODA_DRAWENTIRE = 0x0001;
constexpr UINT ODA_SELECT = 0x0002;
constexpr UINT ODA_FOCUS = 0x0004;
constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_FOCUS = 0x0010;
// For WM_DRAWITEM. itemAction takes ODA_ bits and says why drawing is asked for; itemState takes
// ODS_ bits and says how the item should look. The two sets share values (ODA_DRAWENTIRE and
// ODS_SELECTED are both 0x0001), so each field must be tested with its own constants.
struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    ULONG_PTR itemData;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;

constexpr UINT NM_FIRST = 0u;
// Codes count down from zero in unsigned arithmetic, which wraps by definition: NM_CLICK is
// 0xFFFFFFFE, the bits of -2. Compare them as UINT.
constexpr UINT NM_CLICK = NM_FIRST - 2;
constexpr UINT NM_DBLCLK = NM_FIRST - 3;
constexpr UINT NM_RETURN = NM_FIRST - 4;
constexpr UINT NM_RCLICK = NM_FIRST - 5;
constexpr UINT NM_SETFOCUS = NM_FIRST - 7;
constexpr UINT NM_KILLFOCUS = NM_FIRST - 8;

// Colours
constexpr COLORREF CLR_NONE = 0xFFFFFFFF;
// Both special colours have a non-zero top byte. A plain RGB value has the form 0x00BBGGRR, so
// neither can be mistaken for a real colour.
constexpr COLORREF CLR_DEFAULT = 0xFF000000;

// Image lists
struct HIMAGELIST__;
using HIMAGELIST = HIMAGELIST__*;
// The ILC_COLORn values are the bit depth itself (0x0018 is 24), so a list takes just one of them.
// ILC_MASK uses bit 0, which none of the depths has, and can be combined with any.
constexpr UINT ILC_MASK = 0x0001;
constexpr UINT ILC_COLOR = 0x0000;
constexpr UINT ILC_COLOR4 = 0x0004;
constexpr UINT ILC_COLOR8 = 0x0008;
constexpr UINT ILC_COLOR16 = 0x0010;
constexpr UINT ILC_COLOR24 = 0x0018;
constexpr UINT ILC_COLOR32 = 0x0020;
constexpr UINT ILD_NORMAL = 0x0000;
constexpr UINT ILD_TRANSPARENT = 0x0001;
constexpr UINT ILD_BLEND25 = 0x0002;
constexpr UINT ILD_BLEND50 = 0x0004;
constexpr UINT ILD_MASK = 0x0010;
constexpr UINT ILD_FOCUS = ILD_BLEND25;
constexpr UINT ILD_SELECTED = ILD_BLEND50;
constexpr UINT ILD_BLEND = ILD_BLEND50;
constexpr UINT ILD_OVERLAYMASK = 0x0F00;
// Puts an overlay number into the ILD_OVERLAYMASK bits: 1 gives 0x0100. Nothing is clipped, so
// only 0 to 15 fit; 16 gives 0x1000, which lies outside the mask.
constexpr UINT INDEXTOOVERLAYMASK(UINT i) { return i << 8; }

// Creation fails with NULL; the last error says why.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST list);
int ImageList_GetImageCount(HIMAGELIST list);
BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
// Adds as many images as the bitmap is wide; returns the index of the first, or -1.
int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
// Pixels of the mask colour become transparent.
int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF mask);
BOOL ImageList_Remove(HIMAGELIST list, int index);
COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF colour);
COLORREF ImageList_GetBkColor(HIMAGELIST list);
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);
// background CLR_NONE draws transparently, CLR_DEFAULT uses the list's own;
// with ILD_BLEND50 the image is mixed half and half with foreground (CLR_DEFAULT: the highlight colour).
BOOL ImageList_DrawEx(HIMAGELIST list, int index, HDC dc, int x, int y, int dx, int dy, COLORREF background,
                      COLORREF foreground, UINT style);
// cx wide images from the strip of bitmap resource `bitmapId`, mask colour as given.
HIMAGELIST ImageList_LoadBitmapA(HINSTANCE instance, LPCSTR bitmapId, int cx, int grow, COLORREF mask);

namespace zx::comctl32 {
// An image as a disabled button shows it on a pixel display: its drawing
// embossed, a line of the highlight below and right of the shadow's shape.
BOOL DrawImageEmbossed(HIMAGELIST list, int index, HDC dc, int x, int y);
} // namespace zx::comctl32

// List view styles
constexpr DWORD LVS_ICON = 0x0000;
constexpr DWORD LVS_REPORT = 0x0001;
constexpr DWORD LVS_SMALLICON = 0x0002;
constexpr DWORD LVS_LIST = 0x0003;
// The four views are values from 0 to 3, not separate flags: LVS_LIST has the bits of both
// LVS_REPORT and LVS_SMALLICON. Compare (style & LVS_TYPEMASK) with the wanted view, since testing
// the LVS_REPORT bit alone also accepts LVS_LIST.
constexpr DWORD LVS_TYPEMASK = 0x0003;
constexpr DWORD LVS_SINGLESEL = 0x0004;
constexpr DWORD LVS_SHOWSELALWAYS = 0x0008;
constexpr DWORD LVS_SORTASCENDING = 0x0010;
constexpr DWORD LVS_SORTDESCENDING = 0x0020;
// By the Windows contract, a list view without this style destroys its image lists along with
// itself; with it, the lists stay the caller's to destroy.
constexpr DWORD LVS_SHAREIMAGELISTS = 0x0040;
constexpr DWORD LVS_NOLABELWRAP = 0x0080;
constexpr DWORD LVS_AUTOARRANGE = 0x0100;
constexpr DWORD LVS_EDITLABELS = 0x0200;
constexpr DWORD LVS_OWNERDRAWFIXED = 0x0400;
constexpr DWORD LVS_NOSCROLL = 0x2000;
constexpr DWORD LVS_NOCOLUMNHEADER = 0x4000;
constexpr DWORD LVS_NOSORTHEADER = 0x8000;

// List view messages
constexpr UINT LVM_FIRST = 0x1000;
// The gaps in the offsets belong to the Windows numbering. New entries need their Windows offset,
// not the next free one.
constexpr UINT LVM_GETBKCOLOR = LVM_FIRST + 0;
constexpr UINT LVM_SETBKCOLOR = LVM_FIRST + 1;
constexpr UINT LVM_GETIMAGELIST = LVM_FIRST + 2;
constexpr UINT LVM_SETIMAGELIST = LVM_FIRST + 3;
constexpr UINT LVM_GETITEMCOUNT = LVM_FIRST + 4;
constexpr UINT LVM_GETITEMA = LVM_FIRST + 5;
constexpr UINT LVM_SETITEMA = LVM_FIRST + 6;
constexpr UINT LVM_INSERTITEMA = LVM_FIRST + 7;
constexpr UINT LVM_DELETEITEM = LVM_FIRST + 8;
constexpr UINT LVM_DELETEALLITEMS = LVM_FIRST + 9;
constexpr UINT LVM_GETNEXTITEM = LVM_FIRST + 12;
constexpr UINT LVM_GETITEMRECT = LVM_FIRST + 14;
constexpr UINT LVM_HITTEST = LVM_FIRST + 18;
constexpr UINT LVM_ENSUREVISIBLE = LVM_FIRST + 19;
constexpr UINT LVM_SCROLL = LVM_FIRST + 20;
constexpr UINT LVM_REDRAWITEMS = LVM_FIRST + 21;
constexpr UINT LVM_GETCOLUMNA = LVM_FIRST + 25;
constexpr UINT LVM_SETCOLUMNA = LVM_FIRST + 26;
constexpr UINT LVM_INSERTCOLUMNA = LVM_FIRST + 27;
constexpr UINT LVM_DELETECOLUMN = LVM_FIRST + 28;
constexpr UINT LVM_GETCOLUMNWIDTH = LVM_FIRST + 29;
constexpr UINT LVM_SETCOLUMNWIDTH = LVM_FIRST + 30;
constexpr UINT LVM_GETHEADER = LVM_FIRST + 31;
constexpr UINT LVM_GETVIEWRECT = LVM_FIRST + 34;
constexpr UINT LVM_GETTEXTCOLOR = LVM_FIRST + 35;
constexpr UINT LVM_SETTEXTCOLOR = LVM_FIRST + 36;
constexpr UINT LVM_GETTEXTBKCOLOR = LVM_FIRST + 37;
constexpr UINT LVM_SETTEXTBKCOLOR = LVM_FIRST + 38;
constexpr UINT LVM_GETTOPINDEX = LVM_FIRST + 39;
constexpr UINT LVM_GETCOUNTPERPAGE = LVM_FIRST + 40;
constexpr UINT LVM_GETORIGIN = LVM_FIRST + 41;
constexpr UINT LVM_UPDATE = LVM_FIRST + 42;
constexpr UINT LVM_SETITEMSTATE = LVM_FIRST + 43;
constexpr UINT LVM_GETITEMSTATE = LVM_FIRST + 44;
constexpr UINT LVM_GETITEMTEXTA = LVM_FIRST + 45;
constexpr UINT LVM_SETITEMTEXTA = LVM_FIRST + 46;
constexpr UINT LVM_SORTITEMS = LVM_FIRST + 48;
constexpr UINT LVM_GETSELECTEDCOUNT = LVM_FIRST + 50;
constexpr UINT LVM_GETSUBITEMRECT = LVM_FIRST + 56;

// Items
constexpr UINT LVIF_TEXT = 0x0001;
constexpr UINT LVIF_IMAGE = 0x0002;
constexpr UINT LVIF_PARAM = 0x0004;
constexpr UINT LVIF_STATE = 0x0008;
constexpr UINT LVIS_FOCUSED = 0x0001;
constexpr UINT LVIS_SELECTED = 0x0002;
constexpr UINT LVIS_CUT = 0x0004;
constexpr UINT LVIS_DROPHILITED = 0x0008;
constexpr UINT LVIS_OVERLAYMASK = 0x0F00;
constexpr UINT LVIS_STATEIMAGEMASK = 0xF000;
// Puts a state image number into the top four bits of the item state: 2 gives 0x2000. Numbers
// above 15 fall outside LVIS_STATEIMAGEMASK.
constexpr UINT INDEXTOSTATEIMAGEMASK(UINT i) { return i << 12; }
// A marker, not text: compare a pszText with it before reading through the pointer. It can't be
// constexpr because reinterpret_cast is not allowed in a constant expression.
inline LPSTR const LPSTR_TEXTCALLBACKA = reinterpret_cast<LPSTR>(static_cast<std::intptr_t>(-1));
constexpr int I_IMAGECALLBACK = -1;

// mask names the fields that count (LVIF_). state has a second filter, stateMask: to select an
// item without touching its focus, set both to LVIS_SELECTED; to deselect it, set state to 0 and
// keep stateMask. cchTextMax is the size of the pszText buffer when text is being fetched.
struct LVITEMA {
    UINT mask;
    int iItem;
    int iSubItem;
    UINT state;
    UINT stateMask;
    LPSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
};
using LV_ITEMA = LVITEMA;
using LPLVITEMA = LVITEMA*;

// Columns
constexpr UINT LVCF_FMT = 0x0001;
constexpr UINT LVCF_WIDTH = 0x0002;
constexpr UINT LVCF_TEXT = 0x0004;
constexpr UINT LVCF_SUBITEM = 0x0008;
constexpr int LVCFMT_LEFT = 0x0000;
constexpr int LVCFMT_RIGHT = 0x0001;
constexpr int LVCFMT_CENTER = 0x0002;
// LVCFMT_LEFT is zero and so can't be tested as a bit; mask fmt with this and compare the result.
constexpr int LVCFMT_JUSTIFYMASK = 0x0003;
// Negative widths are requests to measure rather than sizes, so they must be handled before any
// arithmetic on the width.
constexpr int LVSCW_AUTOSIZE = -1;
constexpr int LVSCW_AUTOSIZE_USEHEADER = -2;

// Works like LVITEMA: only the fields named by the LVCF_ bits in mask count.
struct LVCOLUMNA {
    UINT mask;
    int fmt;
    int cx;
    LPSTR pszText;
    int cchTextMax;
    int iSubItem;
};
using LV_COLUMNA = LVCOLUMNA;
using LPLVCOLUMNA = LVCOLUMNA*;

// Image lists of a list view
constexpr int LVSIL_NORMAL = 0;
constexpr int LVSIL_SMALL = 1;
constexpr int LVSIL_STATE = 2;

// LVM_GETNEXTITEM
constexpr UINT LVNI_ALL = 0x0000;
// These four have the same bits as their LVIS_ counterparts. To walk the selected items, start
// LVM_GETNEXTITEM at -1 and pass each result back in until it returns -1.
constexpr UINT LVNI_FOCUSED = 0x0001;
constexpr UINT LVNI_SELECTED = 0x0002;
constexpr UINT LVNI_CUT = 0x0004;
constexpr UINT LVNI_DROPHILITED = 0x0008;
constexpr UINT LVNI_ABOVE = 0x0100;
constexpr UINT LVNI_BELOW = 0x0200;

// LVM_GETITEMRECT
constexpr int LVIR_BOUNDS = 0;
constexpr int LVIR_ICON = 1;
constexpr int LVIR_LABEL = 2;
// The caller stores an LVIR_ value in RECT.left before sending LVM_GETITEMRECT, and the same RECT
// then receives the rectangle, so it must be set again before each call.
constexpr int LVIR_SELECTBOUNDS = 3;

// LVM_HITTEST. The "outside" flags share values with the "on item" ones;
// they are only ever reported with item -1.
constexpr UINT LVHT_NOWHERE = 0x0001;
constexpr UINT LVHT_ONITEMICON = 0x0002;
constexpr UINT LVHT_ONITEMLABEL = 0x0004;
constexpr UINT LVHT_ONITEMSTATEICON = 0x0008;
constexpr UINT LVHT_ONITEM = LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON;
// The value that clashes is 0x0008, also LVHT_ONITEMSTATEICON. A point above the list therefore
// passes a test against LVHT_ONITEM (0x000E), so check iItem first.
constexpr UINT LVHT_ABOVE = 0x0008;
constexpr UINT LVHT_BELOW = 0x0010;
constexpr UINT LVHT_TORIGHT = 0x0020;
constexpr UINT LVHT_TOLEFT = 0x0040;
// pt goes in, in client coordinates; the other fields are the answer.
struct LVHITTESTINFO {
    POINT pt;
    UINT flags;
    int iItem;
    int iSubItem;
};
using LPLVHITTESTINFO = LVHITTESTINFO*;

using PFNLVCOMPARE = int (*)(LPARAM item1, LPARAM item2, LPARAM sortData);

// Notifications
constexpr UINT LVN_FIRST = 0u - 100u;
// LVN_FIRST wraps to the bits of -100, so LVN_ITEMCHANGED is -101, clear of the NM_ codes and of
// the HDN_ codes near -300.
constexpr UINT LVN_ITEMCHANGING = LVN_FIRST - 0;
constexpr UINT LVN_ITEMCHANGED = LVN_FIRST - 1;
constexpr UINT LVN_INSERTITEM = LVN_FIRST - 2;
constexpr UINT LVN_DELETEITEM = LVN_FIRST - 3;
constexpr UINT LVN_DELETEALLITEMS = LVN_FIRST - 4;
constexpr UINT LVN_COLUMNCLICK = LVN_FIRST - 8;
constexpr UINT LVN_KEYDOWN = LVN_FIRST - 55;
constexpr UINT LVIF_ALLCHANGED = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
// For state changes, compare the two state fields: an item has just become selected when uNewState
// has LVIS_SELECTED and uOldState does not. uChanged holds LVIF_ bits.
struct NMLISTVIEW {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
};
using LPNMLISTVIEW = NMLISTVIEW*;
using NM_LISTVIEW = NMLISTVIEW;

// Header ("SysHeader32"): a row of column titles with dividers to drag.
// The list view keeps one as its child (LVM_GETHEADER).
inline constexpr const char WC_HEADERA[] = "SysHeader32";
constexpr DWORD HDS_HORZ = 0x0000;
constexpr DWORD HDS_BUTTONS = 0x0002;
constexpr DWORD HDS_HIDDEN = 0x0008;

constexpr UINT HDI_WIDTH = 0x0001;
constexpr UINT HDI_TEXT = 0x0002;
constexpr UINT HDI_FORMAT = 0x0004;
constexpr UINT HDI_LPARAM = 0x0008;
constexpr int HDF_LEFT = 0x0000;
constexpr int HDF_RIGHT = 0x0001;
constexpr int HDF_CENTER = 0x0002;
constexpr int HDF_JUSTIFYMASK = 0x0003;
constexpr int HDF_STRING = 0x4000;
// As with list view items, mask (HDI_ bits) decides which fields count; cxy is the width when
// HDI_WIDTH is set.
struct HDITEMA {
    UINT mask;
    int cxy;
    LPSTR pszText;
    HBITMAP hbm;
    int cchTextMax;
    int fmt;
    LPARAM lParam;
};
using LPHDITEMA = HDITEMA*;

// Both pointers belong to the caller and must be set before HDM_LAYOUT is sent. The message only
// computes the position; the caller then applies it with SetWindowPos.
struct HDLAYOUT {
    RECT* prc;        // in: the parent's area; out: what is left below the header
    WINDOWPOS* pwpos; // out: where the header goes
};

constexpr UINT HHT_NOWHERE = 0x0001;
constexpr UINT HHT_ONHEADER = 0x0002;
constexpr UINT HHT_ONDIVIDER = 0x0004;
constexpr UINT HHT_ABOVE = 0x0100;
constexpr UINT HHT_BELOW = 0x0200;
constexpr UINT HHT_TORIGHT = 0x0400;
constexpr UINT HHT_TOLEFT = 0x0800;
struct HDHITTESTINFO {
    POINT pt;
    UINT flags;
    int iItem;
};

constexpr UINT HDM_FIRST = 0x1200;
constexpr UINT HDM_GETITEMCOUNT = HDM_FIRST + 0;
constexpr UINT HDM_INSERTITEMA = HDM_FIRST + 1;
constexpr UINT HDM_DELETEITEM = HDM_FIRST + 2;
constexpr UINT HDM_GETITEMA = HDM_FIRST + 3;
constexpr UINT HDM_SETITEMA = HDM_FIRST + 4;
constexpr UINT HDM_LAYOUT = HDM_FIRST + 5;
constexpr UINT HDM_HITTEST = HDM_FIRST + 6;
constexpr UINT HDM_GETITEMRECT = HDM_FIRST + 7;

constexpr UINT HDN_FIRST = 0u - 300u;
constexpr UINT HDN_ITEMCLICKA = HDN_FIRST - 2;
constexpr UINT HDN_BEGINTRACKA = HDN_FIRST - 6;
constexpr UINT HDN_ENDTRACKA = HDN_FIRST - 7;
constexpr UINT HDN_TRACKA = HDN_FIRST - 8;
// pitem may be null or describe only part of an item, so check the pointer and then its mask
// before reading a field.
struct NMHEADERA {
    NMHDR hdr;
    int iItem;
    int iButton;
    HDITEMA* pitem;
};
using LPNMHEADERA = NMHEADERA*;

// Toolbar, status bar and tooltips.
#include "platform/comctl32/bars.h"
