// The application's side of documents: its templates, New and Open, the
// file-name prompt and the command line.
#include "platform/afx/CCommandLineInfo.h"
#include "platform/afx/CDocTemplate.h"
#include "platform/afx/CDocument.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/CWnd.h"
#include "platform/comdlg32/comdlg32.h"

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate)
{
    // The unique_ptr takes ownership, so the template must come from new and must not be added
    // twice or deleted by the caller.
    if (pTemplate != nullptr)
        m_templates.emplace_back(pTemplate);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const
{
    // A POSITION here is the template's index plus 1, which keeps null free to mean the end.
    return m_templates.empty() ? nullptr : reinterpret_cast<POSITION>(std::size_t{1});
}

CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& rPosition) const
{
    // A null position wraps to the largest size_t; the check below catches it before the index is
    // used.
    const auto index = reinterpret_cast<std::size_t>(rPosition) - 1;
    if (rPosition == nullptr || index >= m_templates.size()) {
        rPosition = nullptr;
        return nullptr;
    }
    // With two templates, position 1 returns the first and becomes 2; position 2 returns the
    // second and becomes null, which ends the caller's loop.
    rPosition = index + 1 < m_templates.size() ? reinterpret_cast<POSITION>(index + 2) : nullptr;
    return m_templates[index].get();
}

CDocument* CWinApp::OpenDocumentFile(LPCSTR lpszFileName)
{
    if (m_templates.empty())
        return nullptr;
    return m_templates.front()->OpenDocumentFile(lpszFileName);
}

void CWinApp::OnFileNew()
{
    // A null file name asks the first template for a new, empty document.
    if (!m_templates.empty())
        m_templates.front()->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen()
{
    CString fileName;
    if (!DoPromptFileName(fileName, "Open", OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE, nullptr))
        return;
    OpenDocumentFile(fileName);
}

namespace {

// "name\0pattern\0" for the template's file type, when it has one.
void AppendTemplateFilter(std::string& filter, const CDocTemplate& docTemplate, CString& defaultExtension)
{
    CString name;
    CString extension;
    // A template lacking either string adds nothing, because a name without its pattern would
    // shift the pairs that follow.
    if (!docTemplate.GetDocString(name, CDocTemplate::filterName) ||
        !docTemplate.GetDocString(extension, CDocTemplate::filterExt))
        return;
    // The first template with a file type decides the default extension, which the dialog expects
    // without its dot: ".txt" becomes "txt".
    if (defaultExtension.IsEmpty())
        defaultExtension = extension.GetLength() > 1 && extension[0] == '.' ? extension.Mid(1) : extension;
    filter.append(name.View());
    filter.push_back('\0');
    // The stored extension carries its dot, so the star alone completes the pattern: ".txt"
    // becomes "*.txt".
    filter.push_back('*');
    filter.append(extension.View());
    filter.push_back('\0');
}

} // namespace

BOOL CWinApp::DoPromptFileName(CString& fileName, LPCSTR lpszTitle, DWORD lFlags, BOOL bOpenFileDialog,
                               CDocTemplate* pTemplate)
{
    std::string filter;
    CString defaultExtension;
    if (pTemplate != nullptr) {
        AppendTemplateFilter(filter, *pTemplate, defaultExtension);
    } else {
        for (const auto& docTemplate : m_templates)
            AppendTemplateFilter(filter, *docTemplate, defaultExtension);
    }
    filter.append("All Files (*.*)");
    filter.push_back('\0');
    filter.append("*.*");
    filter.push_back('\0');
    // The dialog finds the end of the filter list by an empty string, hence a second null after
    // the last pattern.
    filter.push_back('\0');

    char path[MAX_PATH] = {};
    // At most MAX_PATH - 1 characters are copied into the zeroed buffer, so the proposed name
    // always ends in a null.
    const std::string_view proposed = fileName.View().substr(0, MAX_PATH - 1);
    proposed.copy(path, proposed.size());

    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = m_pMainWnd != nullptr ? m_pMainWnd->m_hWnd : nullptr;
    // The dialog reads past the embedded nulls through this pointer, so filter must stay unchanged
    // until the call returns.
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = path;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrTitle = lpszTitle;
    ofn.Flags = lFlags;
    ofn.lpstrDefExt = defaultExtension.IsEmpty() ? nullptr : static_cast<LPCSTR>(defaultExtension);
    const BOOL chosen = bOpenFileDialog ? GetOpenFileNameA(&ofn) : GetSaveFileNameA(&ofn);
    // On Cancel or an error fileName keeps the caller's proposal.
    if (chosen)
        fileName = path;
    return chosen;
}

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo)
{
    // "--" ends the flags, as on every command line here: what follows is a
    // parameter even when it starts with '-'.
    bool flagsEnded = false;
    for (std::size_t i = 1; i < m_arguments.size(); ++i) {
        const std::string& argument = m_arguments[i];
        if (!flagsEnded && argument == "--") {
            flagsEnded = true;
            continue;
        }
        const bool flag = !flagsEnded && argument.size() > 1 && argument[0] == '-';
        rCmdInfo.ParseParam(argument.c_str() + (flag ? 1 : 0), flag, i + 1 == m_arguments.size());
    }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo)
{
    switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        OnFileNew();
        // OnFileNew returns nothing, so success is judged by whether the application has a main
        // window afterwards.
        return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(rCmdInfo.m_strFileName) != nullptr;
    case CCommandLineInfo::FileNothing:
        return TRUE;
    default:
        // Printing and the other verbs are not offered.
        return FALSE;
    }
}
