// Message boxes: on a display someone sees, a dialog made in memory from
// the text and run by the dialog code (its buttons, focus and keys); where
// nobody sees, the text goes to standard error and the default button is
// the answer.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/Display.h"
#include "platform/gdi32/TextWidth.h"
#include "platform/user32/DialogSlots.h"
#include "platform/user32/DisplayMetrics.h"
#include "platform/user32/FrameEdges.h"
#include "platform/user32/MessageBoxLayout.h"
#include "platform/user32/TextWrap.h"
#include "platform/user32/extensions.h"
#include "platform/user32/resources.h"
#include "platform/user32/user32.h"

namespace zx::user32 {
namespace {

// Guards g_shown, which RecordShown fills and the Take functions empty.
std::mutex g_shownMutex;
std::vector<ShownMessageBox> g_shown;

// The caption must not be null, which MessageBoxA sees to; a null text is kept as an empty one.
void RecordShown(LPCSTR caption, LPCSTR text)
{
    std::lock_guard lock(g_shownMutex);
    g_shown.push_back({caption, text ? text : ""});
}

struct Button {
    int id;
    const char* label;
};

// The buttons from left to right, which is also the order DefaultIndex counts in. An unknown type
// gets a lone OK, so the list is never empty and index 0 is valid.
std::vector<Button> ButtonsOf(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE:
        return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL:
        return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO:
        return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL:
        return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default:
        return {{IDOK, "OK"}};
    }
}

// The default-button bits lie in the third hex digit: MB_DEFBUTTON2 is 0x100, giving index 1. An
// index past the last button falls back to the first, so MB_YESNO with MB_DEFBUTTON3 gives 2, then
// 0, which is Yes.
std::size_t DefaultIndex(UINT type, std::size_t count)
{
    std::size_t index = (type & MB_DEFMASK) >> 8;
    return index < count ? index : 0;
}

int DefaultButton(UINT type)
{
    auto buttons = ButtonsOf(type);
    return buttons[DefaultIndex(type, buttons.size())].id;
}

// Escape and the close request answer Cancel where there is one, the only
// button of a one-button box, and nothing otherwise.
int CancelResult(const std::vector<Button>& buttons)
{
    for (const Button& b : buttons)
        if (b.id == IDCANCEL)
            return IDCANCEL;
    // 0 is no button's id; BoxProc takes it as "no answer" and leaves the box open.
    return buttons.size() == 1 ? buttons[0].id : 0;
}

// Null means no icon: ShowAsDialog then adds no icon item and has the layout reserve no room for
// one.
LPCSTR IconOf(UINT type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
        return IDI_HAND;
    case MB_ICONQUESTION:
        return IDI_QUESTION;
    case MB_ICONEXCLAMATION:
        return IDI_EXCLAMATION;
    case MB_ICONASTERISK:
        return IDI_ASTERISK;
    default:
        return nullptr;
    }
}

// Must differ from the button ids, since BoxProc finds the icon's control by this one.
constexpr WORD kIconId = 20;
constexpr WORD kTextId = 0xFFFF;

// Shared by ShowAsDialog, which fills in the first three fields, and BoxProc, which writes the
// answer. The result counts only once answered is set.
struct Box {
    std::vector<Button> buttons;
    std::size_t defaultIndex = 0;
    LPCSTR icon = nullptr;
    int result = 0;
    bool answered = false;
};
// The box's state, for its procedure.
using Boxes = DialogProcState<Box>;

INT_PTR CALLBACK BoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    std::shared_ptr<Box> box = Boxes::of(dialog, message, lParam);
    if (!box)
        return FALSE;
    switch (message) {
    case WM_INITDIALOG:
        if (box->icon)
            SendDlgItemMessageA(dialog, kIconId, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconA(nullptr, box->icon)),
                                0);
        // Returning TRUE would let the dialog code put the focus on the first tab stop, losing a
        // default such as the second button.
        SetFocus(GetDlgItem(dialog, box->buttons[box->defaultIndex].id));
        return FALSE; // the focus is set
    case WM_COMMAND: {
        // Buttons also report things such as focus changes through WM_COMMAND; only a click
        // answers the box.
        if (HIWORD(wParam) != BN_CLICKED)
            return FALSE;
        int id = LOWORD(wParam);
        // Without a Cancel button, IDCANCEL can't be a click. A lone OK turns it into IDOK; Yes/No
        // turns it into 0, and the message is swallowed with the box still open.
        if (id == IDCANCEL && !GetDlgItem(dialog, IDCANCEL))
            id = CancelResult(box->buttons); // Escape or a close request
        if (id == 0)
            return TRUE;
        box->result = id;
        box->answered = true;
        EndDialog(dialog, id);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// Measures and wraps the text, lays out the box, builds a template in memory and runs it modally.
// Returns the id of the button chosen, or 0 when the dialog couldn't be made.
int ShowAsDialog(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    RegisterDialogClasses();
    auto box = std::make_shared<Box>();
    box->buttons = ButtonsOf(type);
    box->defaultIndex = DefaultIndex(type, box->buttons.size());
    box->icon = IconOf(type);
    const std::string title = caption ? caption : "Error";

    HDC dc = GetDC(nullptr);
    TEXTMETRICA font{};
    GetTextMetricsA(dc, &font);
    // Uses dc, so every measurement, the caption's included, must come before ReleaseDC.
    auto measure = [dc](std::string_view piece) { return zx::gdi32::TextWidth(dc, piece); };
    // As wide as the text needs: lines break only where the box would not fit on the screen.
    const int widthLimit =
        MessageBoxTextWidthLimit(GetSystemMetrics(SM_CXSCREEN), box->icon != nullptr, DisplayDialogBaseUnits(),
                                 DisplayDialogMetrics().frameBorder, font.tmAveCharWidth);
    std::vector<std::string> lines = WrapText(text ? text : "", widthLimit, measure);
    // The layout gets the width of the longest wrapped line, not the limit, so a short text makes
    // a narrow box.
    int widest = 0;
    std::string wrapped;
    for (const std::string& line : lines) {
        widest = std::max(widest, measure(line));
        wrapped += (wrapped.empty() ? "" : "\n") + line;
    }
    const int captionWidth = measure(title);
    ReleaseDC(nullptr, dc);

    const MessageBoxLayout layout = LayOutMessageBox(
        widest, static_cast<int>(lines.size()), captionWidth, box->buttons.size(), box->icon != nullptr,
        DisplayDialogBaseUnits(), DisplayShowsEdges() ? ButtonFace::Raised : ButtonFace::TextLine);
    // The layout gives edges while a dialog item takes a position and a size: left 10 and right 60
    // become x 10 and width 50.
    auto item = [](const char* className, const char* label, WORD id, DWORD style, const RECT& r) {
        return zx::res::DialogItem{className,
                                   label,
                                   id,
                                   WS_CHILD | WS_VISIBLE | style,
                                   0,
                                   static_cast<short>(r.left),
                                   static_cast<short>(r.top),
                                   static_cast<short>(r.right - r.left),
                                   static_cast<short>(r.bottom - r.top)};
    };
    std::vector<zx::res::DialogItem> items;
    if (box->icon)
        items.push_back(item(WC_STATICA, "", kIconId, SS_ICON, layout.icon));
    // The template is given pointers into wrapped and title, so both must stay unchanged until the
    // dialog has returned.
    items.push_back(item(WC_STATICA, wrapped.c_str(), kTextId, SS_LEFT | SS_NOPREFIX | WS_GROUP, layout.text));
    // WS_GROUP on the first button alone ends the text's group and puts the buttons in one of
    // their own, within which the arrow keys move.
    for (std::size_t i = 0; i < box->buttons.size(); ++i)
        items.push_back(
            item(WC_BUTTONA, box->buttons[i].label, static_cast<WORD>(box->buttons[i].id),
                 (i == box->defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP | (i == 0 ? WS_GROUP : 0),
                 layout.buttons[i]));
    const DLGTEMPLATE dialogTemplate{0,
                                     title.c_str(),
                                     WS_POPUP | WS_CAPTION | DS_MODALFRAME,
                                     0,
                                     "",
                                     8,
                                     0,
                                     0,
                                     static_cast<short>(layout.dialog.cx),
                                     static_cast<short>(layout.dialog.cy),
                                     items};
    // Remembered because the dialog takes the focus. The window may be destroyed while the box is
    // up, hence the IsWindow check before the focus is given back.
    HWND previousFocus = GetFocus();
    // Passes the address of the shared_ptr itself, which stays valid because this call returns
    // only after the dialog has ended.
    INT_PTR shown = DialogBoxIndirectParamA(nullptr, &dialogTemplate, owner, BoxProc, reinterpret_cast<LPARAM>(&box));
    if (previousFocus && IsWindow(previousFocus))
        SetFocus(previousFocus);
    if (shown == -1)
        return 0;
    // A box closed with its owner (a termination signal) answers the default.
    return box->answered ? box->result : DefaultButton(type);
}

} // namespace

// Hands over the boxes recorded so far and leaves the record empty, so each box is reported once.
std::vector<ShownMessageBox> TakeShownMessageBoxesWithCaptions()
{
    std::lock_guard lock(g_shownMutex);
    return std::exchange(g_shown, {});
}

// Empties the same record, so the captions of the boxes taken here are lost to a later call of the
// other function.
std::vector<std::string> TakeShownMessageBoxes()
{
    std::vector<std::string> texts;
    for (ShownMessageBox& box : TakeShownMessageBoxesWithCaptions())
        texts.push_back(std::move(box.text));
    return texts;
}

} // namespace zx::user32

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    if (caption == nullptr)
        caption = "Error";
    // Recorded before the box is shown, as ShowAsDialog doesn't return until it is answered; the
    // box is thus on record while still open, and also where nobody sees it.
    zx::user32::RecordShown(caption, text);
    if (zx::display::CurrentDisplay().capabilities().personSees)
        return zx::user32::ShowAsDialog(owner, text, caption, type);
    // Nobody can press a button here, so the call doesn't wait: MB_YESNO with MB_DEFBUTTON2
    // returns IDNO at once.
    std::fprintf(stderr, "%s: %s\n", caption, text ? text : "");
    return zx::user32::DefaultButton(type);
}
