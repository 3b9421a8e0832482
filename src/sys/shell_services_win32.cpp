/*
 * Win32 shell services built on the common open and save dialogs, MessageBoxA and ShellExecuteA,
 * with failures reported to the debugger output. FileSelector's path_ and selected_ go into the
 * dialog and are updated only when a file is chosen.
 */
#include "sys/debug_output.h"
#include "sys/file_selector.h"
#include "sys/simple_message_box.h"

#include <windows.h>

#include <commdlg.h>
#include <shellapi.h>

namespace sys {

int FileSelector::select_system(bool save) {
    // "description\0pattern\0...\0\0"
    std::string filter;
    for (const auto& [description, pattern] : types_) {
        filter += description;
        filter += '\0';
        filter += pattern;
        filter += '\0';
    }
    // std::string keeps the embedded NULs. This extra one, together with the terminator c_str
    // adds, ends the filter list with two NULs.
    filter += '\0';
    char file[1024] = {};
    std::string dir;
    const auto slash = path_.find_last_of("\\/");
    // path_ splits at the last slash of either kind: "C:\a\b.txt" gives dir "C:\a" and the file
    // name "b.txt".
    if (slash != std::string::npos) dir = path_.substr(0, slash);
    lstrcpynA(file, slash == std::string::npos ? path_.c_str() : path_.c_str() + slash + 1,
              sizeof(file) - 1);
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.lpstrFilter = filter.c_str();
    // The dialog numbers filters from 1 and selected_ counts from 0; the conversion is undone
    // after a choice.
    ofn.nFilterIndex = static_cast<DWORD>(selected_ + 1);
    ofn.lpstrFile = file;
    ofn.nMaxFile = 1023;
    ofn.lpstrInitialDir = dir.empty() ? nullptr : dir.c_str();
    ofn.lpstrTitle = title_.c_str();
    ofn.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_LONGNAMES | OFN_ENABLESIZING;
    const BOOL ok = save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
    if (ok) {
        path_ = file;
        selected_ = static_cast<int>(ofn.nFilterIndex) - 1;
        return Chosen;
    }
    // A zero extended error code means the user closed the dialog without choosing; any other code
    // is a failure.
    return CommDlgExtendedError() != 0 ? Failed : Cancelled;
}

int SimpleMessageBox::show_system(const std::string& text, const std::string& caption, int buttons,
                                  int default_button) {
    UINT type = buttons == OkCancel ? MB_OKCANCEL : buttons == YesNo ? MB_YESNO : MB_OK;
    static const UINT defaults[] = {MB_DEFBUTTON1, MB_DEFBUTTON2, MB_DEFBUTTON3, MB_DEFBUTTON4};
    // Values outside 0..3 add no default-button flag.
    if (default_button >= 0 && default_button <= 3) type |= defaults[default_button];
    switch (MessageBoxA(nullptr, text.c_str(), caption.c_str(), type | MB_SETFOREGROUND)) {
    case IDOK:
    case IDYES: return 0;
    case IDCANCEL:
    case IDNO: return 1;
    default: return -1;
    }
}

int open_url_system(const std::string& url) {
    if (is_web_url(url)) {
        const auto answer = reinterpret_cast<INT_PTR>(
            ShellExecuteA(nullptr, "open", url.c_str(), nullptr, ".", SW_SHOWNORMAL));
        // ShellExecuteA reports success with a value greater than 32.
        if (answer > 32) return 0;
    }
    debug_output("sys::open_url: Error: couldn't open html browser.\n");
    return -1;
}

void report_system_error(int code) {
    char buf[4096] = {};
    // buf starts zeroed and its last byte is never written, so it ends with a NUL even when
    // FormatMessageA fails.
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   static_cast<DWORD>(code), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), buf,
                   sizeof(buf) - 1, nullptr);
    debug_output(std::string(buf) + "\n");
}

} // namespace sys
