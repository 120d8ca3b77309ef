// The open and save dialogs: a modal dialog from an in-code template with
// the folder shown, its entries, the file-name field and the file types.
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/comdlg32/FolderListing.h"
#include "platform/comdlg32/comdlg32.h"
#include "platform/gdi32/gdi32.h"
#include "platform/kernel32/Utf8.h"
#include "platform/user32/DialogSlots.h"
#include "platform/user32/EditControl.h"
#include "platform/user32/ListBoxControl.h"
#include "platform/user32/dialogs.h"

using namespace zx::comdlg32;

namespace {

// Kept per thread, so CommDlgExtendedError reports on the dialog last run by the calling thread.
// RunFileDialog clears it first, so a success or a cancel leaves 0.
thread_local DWORD t_lastDialogError = 0;

// These ids tie the template's items to the code that finds them with GetDlgItem; the labels that
// are never looked up carry 0xFFFF instead.
constexpr int IDC_FOLDER = 1088;
constexpr int IDC_ENTRIES = 1120;
constexpr int IDC_FILE_NAME = 1152;
constexpr int IDC_FILE_TYPES = 1136;
constexpr char kLabelClass[] = "ZxFileDialogLabel";

// The labels take kChild alone, so the Tab key passes over them.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kTab = kChild | WS_TABSTOP;
// Positions in dialog units: four across and eight down make one cell.
// Labels start and end on cell boundaries; the fields and buttons, taller
// than a line for their borders and edges on pixels, are centred on the
// line of their label, so that on a terminal each covers just that line.
const zx::res::DialogItem kItems[] = {
    {kLabelClass, "Look in:", 0xFFFF, kChild, 0, 4, 0, 36, 8},
    {kLabelClass, "", IDC_FOLDER, kChild, 0, 40, 0, 256, 8},
    {WC_LISTBOXA, "", IDC_ENTRIES, kTab | LBS_NOTIFY | WS_VSCROLL | WS_BORDER, 0, 4, 16, 220, 96},
    {kLabelClass, "File name:", 0xFFFF, kChild, 0, 4, 120, 60, 8},
    {WC_EDITA, "", IDC_FILE_NAME, kTab | ES_AUTOHSCROLL | WS_BORDER, 0, 64, 118, 160, 12},
    {kLabelClass, "Files of type:", 0xFFFF, kChild, 0, 4, 136, 60, 8},
    {WC_COMBOBOXA, "", IDC_FILE_TYPES, kTab | CBS_DROPDOWNLIST | WS_BORDER, 0, 64, 134, 160, 12},
    {WC_BUTTONA, "OK", IDOK, kTab | BS_DEFPUSHBUTTON, 0, 232, 117, 64, 14},
    {WC_BUTTONA, "Cancel", IDCANCEL, kTab | BS_PUSHBUTTON, 0, 232, 133, 64, 14},
};
// The items stay inside the 300 by 160 units: the folder label (40 + 256) and the buttons (232 +
// 64) both end at 296.
const zx::res::Dialog kTemplate{0,   "",    WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0, "MS Sans Serif", 8, 0, 0, 300,
                                160, kItems};

// A label: its text on the dialog's face, cut at the front when it doesn't
// fit, so that the end of a long folder path stays in view.
LRESULT CALLBACK LabelProc(HWND label, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(label, &paint);
        RECT client;
        GetClientRect(label, &client);
        FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
        char text[1024];
        std::string shown(text, static_cast<std::size_t>(GetWindowTextA(label, text, sizeof text)));
        TEXTMETRICA metrics{};
        GetTextMetricsA(dc, &metrics);
        // An estimate from the average character width: 200 pixels at 8 each give 25. Both lower
        // bounds of 1 keep the division valid and the result positive.
        const auto fits = static_cast<std::size_t>(
            std::max<LONG>(1, (client.right - client.left) / std::max<LONG>(metrics.tmAveCharWidth, 1)));
        // With room for three characters or fewer the dots would leave no place for text, so it is
        // drawn uncut.
        if (fits > 3) {
            // More characters than fit: the last fits - 3 of them, whole.
            std::size_t start = shown.size();
            // Walks back over whole UTF-8 characters, noting where the last fits - 3 begin. With
            // fits 10 and 12 characters, cut lands before the last 7 and start stops at 2, so the
            // text is shortened to dots and 7 characters. With exactly 10, start reaches 0 and the
            // text stays whole.
            std::size_t cut = 0;
            for (std::size_t counted = 1; start > 0 && counted <= fits; ++counted) {
                start = zx::kernel32::PreviousCharacter(shown, start);
                if (counted == fits - 3)
                    cut = start;
            }
            if (start > 0)
                shown = "..." + shown.substr(cut);
        }
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        // DT_NOPREFIX keeps an ampersand in a folder name as a character instead of an underline.
        DrawTextA(dc, shown.c_str(), -1, &client, DT_SINGLELINE | DT_LEFT | DT_VCENTER | DT_NOPREFIX);
        EndPaint(label, &paint);
        return 0;
    }
    if (message == WM_GETDLGCODE)
        return DLGC_STATIC;
    if (message == WM_SETTEXT) {
        // The new text is stored first, so that the repaint asked for next reads it. No erase is
        // needed, because WM_PAINT fills the whole client area itself.
        LRESULT result = DefWindowProcA(label, message, wParam, lParam);
        InvalidateRect(label, nullptr, FALSE);
        return result;
    }
    return DefWindowProcA(label, message, wParam, lParam);
}

// Must run before the dialog is created, since the template names this class. The once flag lets
// dialogs on several threads share one registration.
void RegisterLabelClass()
{
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASSA c{};
        c.lpfnWndProc = LabelProc;
        c.lpszClassName = kLabelClass;
        RegisterClassA(&c);
    });
}

// The state of one run of the dialog. The caller's structure is only pointed to, so it has to stay
// valid until the modal call returns.
struct FileDialog {
    OPENFILENAMEA* ofn;
    bool saving;
    std::vector<FileType> types;
    std::string folder;
    // In the order of the list box's rows, so that a row number is also an index here; ShowFolder
    // replaces both together.
    std::vector<FolderEntry> entries;
    FileType typed; // a pattern typed into the name field, shown instead of the chosen type
    // Set by GiveBack and read by RunFileDialog after the dialog has closed; it is still 0 after a
    // cancel.
    DWORD error = 0;
};

void SetItemText(HWND dialog, int id, const char* text) { SetWindowTextA(GetDlgItem(dialog, id), text); }

// The dialog's state, for its procedure.
using FileDialogs = zx::user32::DialogProcState<FileDialog>;

const char* TitleOf(const FileDialog& state) { return state.saving ? "Save As" : "Open"; }

// Falls back to the root when getcwd fails, for instance because the folder has been removed or
// its path doesn't fit the buffer.
std::string CurrentFolder()
{
    char buffer[4096];
    return ::getcwd(buffer, sizeof buffer) != nullptr ? std::string(buffer) : std::string("/");
}

std::string TextOf(HWND window)
{
    char buffer[MAX_PATH * 4];
    const int n = GetWindowTextA(window, buffer, sizeof buffer);
    return std::string(buffer, static_cast<std::size_t>(std::max(n, 0)));
}

// A typed pattern wins over the type chosen in the combo box. The result points into state and is
// null when no type is selected, as with a filter that gives no types.
const FileType* ChosenType(HWND dialog, const FileDialog& state)
{
    if (!state.typed.patterns.empty())
        return &state.typed;
    const auto index = SendDlgItemMessageA(dialog, IDC_FILE_TYPES, CB_GETCURSEL, 0, 0);
    return index >= 0 && static_cast<std::size_t>(index) < state.types.size()
               ? &state.types[static_cast<std::size_t>(index)]
               : nullptr;
}

void ShowFolder(HWND dialog, FileDialog& state, const std::string& folder)
{
    // Listed into a local vector first, so a folder that can't be read leaves the shown folder,
    // its entries and the list box as they were.
    std::vector<FolderEntry> entries;
    if (!ListFolder(folder, ChosenType(dialog, state), entries)) {
        MessageBoxA(dialog, ("Can't show the folder \"" + folder + "\".").c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The argument may be state.folder itself, when the list is refreshed for another type;
    // assigning a string to itself does no harm.
    state.folder = folder;
    state.entries = std::move(entries);
    SetItemText(dialog, IDC_FOLDER, state.folder.c_str());
    HWND list = GetDlgItem(dialog, IDC_ENTRIES);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (const FolderEntry& entry : state.entries) {
        // The slash marks a folder in the list only; entry.name stays bare, ready for JoinPath.
        const std::string shown = entry.folder ? entry.name + "/" : entry.name;
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
    }
}

// Null when no row is selected, as the list box then answers with a negative index. The pointer
// leads into state.entries and must not be used after ShowFolder has replaced them.
const FolderEntry* CurrentEntry(HWND dialog, const FileDialog& state)
{
    const auto index = SendDlgItemMessageA(dialog, IDC_ENTRIES, LB_GETCURSEL, 0, 0);
    return index >= 0 && static_cast<std::size_t>(index) < state.entries.size()
               ? &state.entries[static_cast<std::size_t>(index)]
               : nullptr;
}

void EnterFolder(HWND dialog, FileDialog& state, const std::string& name)
{
    // The name usually refers to an entry that ShowFolder is about to discard, so the joined path
    // is built as a string of its own first. From "/a/b", the entry ".." leads to "/a".
    ShowFolder(dialog, state, JoinPath(state.folder, name));
    SendDlgItemMessageA(dialog, IDC_ENTRIES, LB_SETCURSEL, 0, 0);
}

bool Confirm(HWND dialog, const FileDialog& state, const std::string& text)
{
    return MessageBoxA(dialog, text.c_str(), TitleOf(state), MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

void Tell(HWND dialog, const FileDialog& state, const std::string& text)
{
    MessageBoxA(dialog, text.c_str(), TitleOf(state), MB_OK | MB_ICONEXCLAMATION);
}

// Hands the chosen path to the caller; false when it does not fit.
bool GiveBack(FileDialog& state, const std::string& path)
{
    OPENFILENAMEA& ofn = *state.ofn;
    // The extra byte is the terminating zero: a path of 259 bytes just fits a buffer of 260.
    if (path.size() + 1 > ofn.nMaxFile) {
        state.error = FNERR_BUFFERTOOSMALL;
        if (ofn.nMaxFile >= 2) {
            // The size the path needs, in the first two bytes, for a caller to retry.
            ofn.lpstrFile[0] = static_cast<char>((path.size() + 1) & 0xFF);
            ofn.lpstrFile[1] = static_cast<char>(((path.size() + 1) >> 8) & 0xFF);
        }
        return false;
    }
    std::memcpy(ofn.lpstrFile, path.c_str(), path.size() + 1);
    // Without a slash, npos + 1 wraps to 0 and the whole path counts as the name.
    const std::size_t nameAt = path.find_last_of('/') + 1;
    ofn.nFileOffset = static_cast<WORD>(nameAt);
    const std::size_t dot = path.find_last_of('.');
    // For "/a/b.txt" the name starts at 3, the dot is at 4 and the extension at 5. A dot in a
    // folder's name or at the start of the file's name doesn't count; the offset is then that of
    // the terminating zero.
    ofn.nFileExtension = static_cast<WORD>(dot != std::string::npos && dot > nameAt ? dot + 1 : path.size());
    if (ofn.lpstrFileTitle != nullptr && ofn.nMaxFileTitle > 0) {
        const std::string name = path.substr(nameAt);
        // Unlike the path, a title that is too long is simply cut, with one byte kept for its
        // zero. The test for nMaxFileTitle above keeps the subtraction from wrapping.
        const std::size_t n = std::min<std::size_t>(name.size(), ofn.nMaxFileTitle - 1);
        std::memcpy(ofn.lpstrFileTitle, name.c_str(), n);
        ofn.lpstrFileTitle[n] = '\0';
    }
    return true;
}

// OK, or Enter: a folder is entered, a file name is checked and chosen.
void OnOk(HWND dialog, FileDialog& state)
{
    const OPENFILENAMEA& ofn = *state.ofn;
    std::string typed = TextOf(GetDlgItem(dialog, IDC_FILE_NAME));
    const FolderEntry* entry = CurrentEntry(dialog, state);
    // With the focus in the list, the highlighted entry counts and not the text in the name field.
    if (GetFocus() == GetDlgItem(dialog, IDC_ENTRIES) && entry != nullptr) {
        if (entry->folder) {
            EnterFolder(dialog, state, entry->name);
            return;
        }
        typed = entry->name;
    }
    if (typed.empty())
        return;
    if (typed.find_first_of("*?") != std::string::npos) {
        // A pattern lists the folder's names that match it.
        state.typed = FileType{typed, {NameOf(typed)}};
        const std::string folder = FolderOf(typed);
        ShowFolder(dialog, state, folder.empty() ? state.folder : JoinPath(state.folder, folder));
        return;
    }
    std::string path = JoinPath(state.folder, typed);
    // Tested before the default extension is added, so that typing the name of a subfolder opens
    // it. The field is then emptied, ready for a file name.
    if (IsFolder(path)) {
        ShowFolder(dialog, state, path);
        SetItemText(dialog, IDC_FILE_NAME, "");
        return;
    }
    // Added ahead of the checks below, so that they test the path the caller will get: "notes"
    // with the extension "txt" is looked for as "notes.txt".
    if (ofn.lpstrDefExt != nullptr)
        path = WithDefaultExtension(path, ofn.lpstrDefExt);
    const std::string folder = FolderOf(path);
    // A file that must exist needs its folder too, so either flag leads to this check and its more
    // exact message.
    if ((ofn.Flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !IsFolder(folder)) {
        Tell(dialog, state, "The folder \"" + folder + "\" does not exist.");
        return;
    }
    const bool exists = Exists(path);
    if ((ofn.Flags & OFN_FILEMUSTEXIST) && !exists) {
        Tell(dialog, state, "The file \"" + path + "\" does not exist.");
        return;
    }
    // Answering No leaves the dialog open with the name still in its field.
    if (state.saving && exists && (ofn.Flags & OFN_OVERWRITEPROMPT) &&
        !Confirm(dialog, state, "The file \"" + path + "\" already exists.\nDo you want to replace it?"))
        return;
    // IDABORT closes the dialog as well, but lets RunFileDialog tell a path that didn't fit from a
    // success.
    EndDialog(dialog, GiveBack(state, path) ? IDOK : IDABORT);
}

void OnInitDialog(HWND dialog, FileDialog& state)
{
    const OPENFILENAMEA& ofn = *state.ofn;
    SetWindowTextA(dialog, ofn.lpstrTitle != nullptr ? ofn.lpstrTitle : TitleOf(state));
    // Leaves room for the terminating zero: 259 for a buffer of 260. The folder added later can
    // still make the path too long, which GiveBack catches.
    SendDlgItemMessageA(dialog, IDC_FILE_NAME, EM_LIMITTEXT, ofn.nMaxFile > 1 ? ofn.nMaxFile - 1 : 0, 0);
    HWND types = GetDlgItem(dialog, IDC_FILE_TYPES);
    for (const FileType& type : state.types)
        SendMessageA(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(type.name.c_str()));
    // Turns the 1-based index into a row: 2 selects row 1, while 0 or a number past the end
    // selects the first. This has to come before ShowFolder, which filters by the selected row.
    const DWORD typeIndex = ofn.nFilterIndex > 0 ? ofn.nFilterIndex - 1 : 0;
    SendMessageA(types, CB_SETCURSEL, typeIndex < state.types.size() ? typeIndex : 0, 0);

    // The proposed name may carry its folder; else the initial folder, else the current one.
    const std::string proposed = ofn.lpstrFile != nullptr ? ofn.lpstrFile : "";
    std::string folder = CurrentFolder();
    // Joined to the current folder, so a relative initial folder works and an absolute one
    // replaces it.
    if (ofn.lpstrInitialDir != nullptr && *ofn.lpstrInitialDir)
        folder = JoinPath(folder, ofn.lpstrInitialDir);
    const std::string proposedFolder = FolderOf(proposed);
    // With the initial folder "/home" and the proposed name "docs/a.txt", the dialog opens in
    // "/home/docs" if that exists and in "/home" otherwise.
    if (!proposedFolder.empty() && IsFolder(JoinPath(folder, proposedFolder)))
        folder = JoinPath(folder, proposedFolder);
    if (!IsFolder(folder))
        folder = CurrentFolder();
    ShowFolder(dialog, state, folder);

    HWND name = GetDlgItem(dialog, IDC_FILE_NAME);
    SetWindowTextA(name, NameOf(proposed).c_str());
    // Selects the whole proposed name, so that typing replaces it.
    SendMessageA(name, EM_SETSEL, 0, -1);
    SetFocus(name);
}

INT_PTR CALLBACK FileDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Holding a shared pointer keeps the state alive until this call is done. A message for which
    // there is no state is left to the default handling.
    std::shared_ptr<FileDialog> state = FileDialogs::of(dialog, message, lParam);
    if (state == nullptr)
        return FALSE;
    switch (message) {
    case WM_INITDIALOG:
        OnInitDialog(dialog, *state);
        return FALSE; // the focus is set
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        const WORD code = HIWORD(wParam);
        if (id == IDOK) {
            OnOk(dialog, *state);
        } else if (id == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
        } else if (id == IDC_ENTRIES && code == LBN_SELCHANGE) {
            // Highlighting a folder leaves the name field alone, so a name proposed for saving
            // survives browsing.
            if (const FolderEntry* entry = CurrentEntry(dialog, *state); entry != nullptr && !entry->folder)
                SetItemText(dialog, IDC_FILE_NAME, entry->name.c_str());
        } else if (id == IDC_ENTRIES && code == LBN_DBLCLK) {
            // A double click enters a folder; on a file it acts like OK.
            if (const FolderEntry* entry = CurrentEntry(dialog, *state); entry != nullptr && entry->folder)
                EnterFolder(dialog, *state, entry->name);
            else if (entry != nullptr)
                OnOk(dialog, *state);
        } else if (id == IDC_FILE_TYPES && code == CBN_SELCHANGE) {
            // Drops a typed pattern, which ChosenType would otherwise go on preferring to the new
            // choice.
            state->typed = FileType{};
            ShowFolder(dialog, *state, state->folder);
        } else {
            return FALSE;
        }
        return TRUE;
    }
    default:
        return FALSE;
    }
}

BOOL RunFileDialog(LPOPENFILENAMEA ofn, bool saving)
{
    t_lastDialogError = 0;
    // The size is checked before the other fields are read, since a structure of another size may
    // have another layout.
    if (ofn == nullptr || ofn->lStructSize != sizeof(OPENFILENAMEA)) {
        t_lastDialogError = CDERR_STRUCTSIZE;
        return FALSE;
    }
    if (ofn->lpstrFile == nullptr || ofn->nMaxFile == 0) {
        t_lastDialogError = CDERR_INITIALIZATION;
        return FALSE;
    }
    RegisterLabelClass();
    // The dialog gets the address of this shared pointer, which stays valid because the modal call
    // returns before it goes out of scope.
    auto state = std::make_shared<FileDialog>(FileDialog{ofn, saving, ParseFilter(ofn->lpstrFilter), {}, {}, {}});
    const INT_PTR result =
        DialogBoxIndirectParamA(nullptr, &kTemplate, ofn->hwndOwner, FileDialogProc, reinterpret_cast<LPARAM>(&state));
    if (result == IDOK)
        return TRUE;
    // A result of -1 means that the dialog couldn't be run. Otherwise the state's error decides: 0
    // after a cancel, FNERR_BUFFERTOOSMALL after IDABORT.
    t_lastDialogError = result == -1 ? CDERR_DIALOGFAILURE : state->error;
    return FALSE;
}

} // namespace

// Reading doesn't clear the value; it stands until the next dialog on this thread.
DWORD CommDlgExtendedError() { return t_lastDialogError; }

BOOL GetOpenFileNameA(LPOPENFILENAMEA ofn) { return RunFileDialog(ofn, false); }

BOOL GetSaveFileNameA(LPOPENFILENAMEA ofn) { return RunFileDialog(ofn, true); }
