#pragma once
// Dialogs from templates and the push buttons they hold.
//
// A template's positions are dialog units. The base units are the display
// font's average character width and line height: four horizontal and
// eight vertical dialog units make them, each position rounded to the
// nearest pixel. A dialog with WS_CAPTION draws its caption in a bar
// SM_CYCAPTION high above the template's area; its controls
// sit below that bar. A control's window is its template rectangle; one
// with WS_BORDER draws its border in its own frame (SM_CXBORDER, none on a
// screen too coarse for it), as every window does.
//
// Keyboard (IsDialogMessageA): Tab and Shift+Tab move the focus through the
// enabled, visible WS_TABSTOP controls in template order; Enter clicks the
// focused push button, or else the default one (DM_GETDEFID, IDOK when
// none); Escape sends IDCANCEL; Alt with a letter, or the letter alone when
// the focus does not take characters, clicks the button whose text marks
// that letter with '&'.
#include "platform/kernel32/Resources.h"
#include "platform/user32/messagebox.h"
#include "platform/user32/messages.h"

inline LPSTR MAKEINTRESOURCEA(WORD id) { return reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(id)); }
inline bool IS_INTRESOURCE(LPCSTR name) { return reinterpret_cast<ULONG_PTR>(name) >> 16 == 0; }

// Dialog styles
constexpr DWORD DS_ABSALIGN = 0x0001;
constexpr DWORD DS_SYSMODAL = 0x0002;
constexpr DWORD DS_LOCALEDIT = 0x0020;
constexpr DWORD DS_SETFONT = 0x0040;
constexpr DWORD DS_MODALFRAME = 0x0080;
constexpr DWORD DS_NOIDLEMSG = 0x0100;
constexpr DWORD DS_SETFOREGROUND = 0x0200;
constexpr DWORD DS_CENTER = 0x0800;

// Button styles, messages and notifications
constexpr DWORD BS_PUSHBUTTON = 0x0000;
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
constexpr DWORD BS_CHECKBOX = 0x0002;
constexpr DWORD BS_AUTOCHECKBOX = 0x0003;
constexpr DWORD BS_RADIOBUTTON = 0x0004;
constexpr DWORD BS_GROUPBOX = 0x0007;
constexpr DWORD BS_TYPEMASK = 0x000F;
constexpr UINT BM_GETSTATE = 0x00F2;
constexpr UINT BM_SETSTATE = 0x00F3;
constexpr UINT BM_SETSTYLE = 0x00F4;
constexpr UINT BM_CLICK = 0x00F5;
constexpr LRESULT BST_PUSHED = 0x0004;
constexpr LRESULT BST_FOCUS = 0x0008;
constexpr WORD BN_CLICKED = 0;
inline constexpr const char WC_BUTTONA[] = "Button";

// Statics: text (wrapped at word ends to the control's width) or an icon.
// An icon static made from a template names its icon resource "#N".
constexpr DWORD SS_LEFT = 0x0000;
constexpr DWORD SS_CENTER = 0x0001;
constexpr DWORD SS_RIGHT = 0x0002;
constexpr DWORD SS_ICON = 0x0003;
constexpr DWORD SS_TYPEMASK = 0x001F;
constexpr DWORD SS_NOPREFIX = 0x0080;
constexpr UINT STM_SETICON = 0x0170;
constexpr UINT STM_GETICON = 0x0171;
inline constexpr const char WC_STATICA[] = "Static";

constexpr UINT WM_INITDIALOG = 0x0110;

// WM_GETDLGCODE answers
constexpr UINT WM_GETDLGCODE = 0x0087;
constexpr LRESULT DLGC_WANTARROWS = 0x0001;
constexpr LRESULT DLGC_WANTTAB = 0x0002;
constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
constexpr LRESULT DLGC_WANTMESSAGE = 0x0004;
constexpr LRESULT DLGC_HASSETSEL = 0x0008;
constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;
constexpr LRESULT DLGC_WANTCHARS = 0x0080;
constexpr LRESULT DLGC_STATIC = 0x0100;
constexpr LRESULT DLGC_BUTTON = 0x2000;

// Dialog messages
constexpr UINT DM_GETDEFID = WM_USER + 0;
constexpr UINT DM_SETDEFID = WM_USER + 1;
constexpr WORD DC_HASDEFID = 0x534B;
inline constexpr const char WC_DIALOGA[] = "#32770";

using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);
// A template is the resource compiler's dialog record.
using DLGTEMPLATE = zx::res::Dialog;
using LPCDLGTEMPLATEA = const DLGTEMPLATE*;

// Modal: the owner's top-level window is disabled while the dialog runs;
// messages sent by other threads keep being served. The result is what
// EndDialog was given, or -1 when the dialog could not be made (the last
// error says why: ERROR_RESOURCE_NAME_NOT_FOUND for an unknown template,
// ERROR_CANNOT_FIND_WND_CLASS for a control of an unregistered class).
// WM_QUIT ends the dialog with IDCANCEL and is posted again.
INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param);
INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate, HWND owner, DLGPROC proc,
                                LPARAM param);
// Modeless: the caller's loop must pass its messages to IsDialogMessageA.
HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param);
HWND CreateDialogIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate, HWND owner, DLGPROC proc,
                                LPARAM param);
// A modal dialog ends when its loop next looks; a modeless one is only hidden.
BOOL EndDialog(HWND dialog, INT_PTR result);
// The procedure of the dialog class: calls the dialog's DLGPROC first, and
// does the default handling when that returns FALSE.
LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// TRUE when the message was meant for the dialog or one of its controls;
// it has then been handled (dispatched or turned into a dialog action).
BOOL IsDialogMessageA(HWND dialog, LPMSG msg);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
// Dialog units to pixels.
BOOL MapDialogRect(HWND dialog, LPRECT rect);
// The base units, in pixels: horizontal in the low word, vertical in the high.
LONG GetDialogBaseUnits();
