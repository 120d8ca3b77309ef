// Making a dialog from its template: the dialog window, its controls in
// template order, then WM_INITDIALOG.
#include <mutex>

#include "platform/gdi32/TextWidth.h"
#include "platform/user32/ComboBoxControl.h"
#include "platform/user32/ControlState.h"
#include "platform/user32/DialogLayout.h"
#include "platform/user32/DisplayMetrics.h"
#include "platform/user32/DialogState.h"
#include "platform/user32/EditControl.h"
#include "platform/user32/ListBoxControl.h"
#include "platform/user32/extensions.h"

using namespace zx::user32;

namespace zx::user32 {

// The body runs once per process, and a second thread arriving meanwhile waits in call_once until
// the classes exist. CreateHiddenDialog calls this before its first CreateWindowExA, which looks
// the classes up by name.
void RegisterDialogClasses()
{
    static std::once_flag once;
    std::call_once(once, [] {
        struct DialogClass {
            LPCSTR name;
            WNDPROC proc;
            UINT style;
            int extraBytes;
            HBRUSH background;
        };
        // A class background may be a system colour index plus one instead of a brush; the added
        // one keeps index 0 from looking like a null handle.
        const auto face = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        const DialogClass classes[] = {
            {WC_DIALOGA, DefDlgProcA, 0, kDialogExtraBytes, face},
            {WC_BUTTONA, ButtonProc, CS_DBLCLKS, kControlStateBytes, nullptr},
            {WC_STATICA, StaticProc, 0, kControlStateBytes, nullptr},
            {WC_EDITA, EditProc, CS_DBLCLKS, kControlStateBytes, nullptr},
            {WC_LISTBOXA, ListBoxProc, CS_DBLCLKS, kControlStateBytes, nullptr},
            {WC_COMBOBOXA, ComboBoxProc, CS_DBLCLKS, kControlStateBytes, nullptr},
        };
        for (const DialogClass& c : classes) {
            WNDCLASSA wc{};
            wc.style = c.style;
            wc.lpfnWndProc = c.proc;
            wc.cbWndExtra = c.extraBytes;
            wc.hbrBackground = c.background;
            wc.lpszClassName = c.name;
            RegisterClassA(&wc);
        }
    });
}

// The id comes packed into the pointer itself. Null would pass IS_INTRESOURCE as id 0, so it is
// ruled out first; a pointer to a real string is never read and ends as not found.
LPCDLGTEMPLATEA FindDialogTemplate(LPCSTR templateName)
{
    // Templates are known by number only.
    const zx::res::Dialog* found =
        templateName && IS_INTRESOURCE(templateName)
            ? zx::res::FindDialog(static_cast<WORD>(reinterpret_cast<ULONG_PTR>(templateName)))
            : nullptr;
    if (!found)
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return found;
}

namespace {

// MeasureText is a plain function pointer and can't capture the device context, so the context
// comes back through the untyped argument.
int MeasureOnScreen(void* dc, std::string_view text) { return zx::gdi32::TextWidth(static_cast<HDC>(dc), text); }

void WidenLabelsForTheScreenFont(const DLGTEMPLATE& dialogTemplate, const DialogMetrics& metrics, DialogLayout& layout)
{
    HDC dc = GetDC(nullptr);
    TEXTMETRICA font{};
    GetTextMetricsA(dc, &font);
    // Scaled as LayOutDialog scales it but without the frame, because the control rectangles it
    // limits are in client coordinates.
    const LONG clientWidth = DialogUnitsToPixels({0, 0, dialogTemplate.cx, dialogTemplate.cy}, metrics.base).right;
    WidenCutLabels(dialogTemplate, layout, clientWidth, font.tmHeight, MeasureOnScreen, dc);
    ReleaseDC(nullptr, dc);
}

} // namespace

CreatedDialog CreateHiddenDialog(LPCDLGTEMPLATEA dialogTemplate, HWND owner, DLGPROC proc, LPARAM param)
{
    if (!dialogTemplate) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return {};
    }
    RegisterDialogClasses();
    const DialogMetrics metrics = DisplayDialogMetrics();
    DialogLayout layout = LayOutDialog(*dialogTemplate, metrics);
    WidenLabelsForTheScreenFont(*dialogTemplate, metrics, layout);
    SIZE screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    POINT at = PlaceOnScreen(layout.window, screen, ScreenGrain(), ButtonsToKeepOnScreen(*dialogTemplate, layout));
    // WS_VISIBLE is held back so that nothing shows before the controls exist and WM_INITDIALOG
    // has run; showing the window is left to the callers. WS_CHILD goes because it can't be
    // combined with WS_POPUP.
    DWORD style = (dialogTemplate->style & ~(WS_VISIBLE | WS_CHILD)) | WS_POPUP;
    HWND dialog =
        CreateWindowExA(DialogExStyle(*dialogTemplate), WC_DIALOGA, dialogTemplate->caption, style, at.x, at.y,
                        layout.window.cx, layout.window.cy, TopLevelWindowOf(owner), nullptr, nullptr, nullptr);
    if (!dialog)
        return {};
    auto state = std::make_shared<DialogState>();
    state->proc = proc;
    // Must come before WM_INITDIALOG: EndDialog called from that handler finds the dialog through
    // this state and fails without it.
    DialogStates::attach(dialog, state);
    for (std::size_t i = 0; i < dialogTemplate->items.size(); ++i) {
        const zx::res::DialogItem& item = dialogTemplate->items[i];
        const RECT& r = layout.controls[i];
        HWND control = CreateWindowExA(item.exStyle, item.className, item.text, item.style | WS_CHILD, r.left, r.top,
                                       r.right - r.left, r.bottom - r.top, dialog,
                                       reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)), nullptr, nullptr);
        if (!control) {
            // A dialog without one of its controls is no dialog at all.
            DWORD error = GetLastError();
            // Takes the controls made so far with it. The error was read first because this call
            // may replace it.
            DestroyWindow(dialog);
            SetLastError(error ? error : ERROR_CANNOT_FIND_WND_CLASS);
            return {};
        }
        state->controls.push_back(control);
    }
    CreatedDialog created;
    created.firstFocus = GetNextDlgTabItem(dialog, nullptr, FALSE);
    created.setFocus = SendMessageA(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(created.firstFocus), param) != 0;
    // EndDialog during WM_INITDIALOG only hides the window and marks the state, so such a dialog
    // passes this check; the modal caller then sees `ended` and skips its loop.
    if (!IsWindow(dialog))
        return {}; // destroyed by its own initialisation
    created.dialog = dialog;
    return created;
}

} // namespace zx::user32

HWND CreateDialogIndirectParamA(HINSTANCE, LPCDLGTEMPLATEA dialogTemplate, HWND owner, DLGPROC proc, LPARAM param)
{
    CreatedDialog created = CreateHiddenDialog(dialogTemplate, owner, proc, param);
    if (!created.dialog)
        return nullptr;
    // The template can't be null here, since CreateHiddenDialog gives an empty result for that.
    // Without WS_VISIBLE the dialog stays hidden until somebody shows it.
    if (dialogTemplate->style & WS_VISIBLE)
        ShowWindow(created.dialog, SW_SHOW);
    if (created.setFocus && created.firstFocus)
        SetFocus(created.firstFocus);
    return created.dialog;
}

// The instance plays no part in the lookup. When nothing is found, the error set by
// FindDialogTemplate is left for the caller.
HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param)
{
    LPCDLGTEMPLATEA found = FindDialogTemplate(templateName);
    return found ? CreateDialogIndirectParamA(instance, found, owner, proc, param) : nullptr;
}
