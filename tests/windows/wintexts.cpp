// wintexts: reads and presses the controls of another program's window, for
// the checks that drive the installer under Wine. Texts are UTF-8.
// A window is the first visible top-level one whose title begins with TITLE
// (the installer adds each page's own words to its title).
//   wintexts wait TITLE SECONDS   a visible window TITLE appears
//   wintexts list TITLE           its visible controls, one a line:
//                                 class TAB enabled TAB checked TAB text
//   wintexts click TITLE TEXT     presses its enabled button TEXT
//   wintexts gone TITLE SECONDS   no visible window TITLE is left
//   wintexts clipboard SECONDS    the clipboard's text (CF_UNICODETEXT) once
//                                 it holds one, exactly as it holds it, line
//                                 ends included and none added
// Exit status 0 when done, 1 when the window, the button or the clipboard's
// text is not there, 2 for a wrong command line.
#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

namespace {

std::string Utf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                      nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), n,
                        nullptr, nullptr);
    return utf8;
}

void Print(const std::string& line) {
    const std::string out = line + "\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), out.data(), static_cast<DWORD>(out.size()), &written,
              nullptr);
}

// WM_GETTEXT, which unlike GetWindowText reads another program's edit fields.
std::wstring TextOf(HWND hwnd) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length))
        return {};
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                        SMTO_ABORTIFHUNG, 2000, &copied);
    text.resize(copied);
    return text;
}

std::wstring ClassOf(HWND hwnd) {
    wchar_t name[256] = {};
    GetClassNameW(hwnd, name, 256);
    return name;
}

struct Search {
    std::wstring title;
    HWND found = nullptr;
};

BOOL CALLBACK FindTop(HWND hwnd, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    if (IsWindowVisible(hwnd) && TextOf(hwnd).starts_with(search->title)) {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

HWND FindWindowTitled(const std::wstring& title) {
    Search search{title};
    EnumWindows(FindTop, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

BOOL CALLBACK Collect(HWND hwnd, LPARAM param) {
    if (IsWindowVisible(hwnd)) reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
    return TRUE;
}

std::vector<HWND> Controls(HWND top) {
    std::vector<HWND> controls;
    EnumChildWindows(top, Collect, reinterpret_cast<LPARAM>(&controls));
    return controls;
}

bool IsChecked(HWND hwnd) {
    return ClassOf(hwnd) == L"Button" &&
           SendMessageW(hwnd, BM_GETCHECK, 0, 0) == static_cast<LRESULT>(BST_CHECKED);
}

// The clipboard's text; empty when it holds none or another program keeps
// it open.
std::wstring ClipboardText() {
    std::wstring text;
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(nullptr)) return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

// Polls every 100 ms until found is true or the seconds have passed.
template <typename F> bool WaitFor(double seconds, F found) {
    for (DWORD start = GetTickCount();; Sleep(100)) {
        if (found()) return true;
        if (GetTickCount() - start > seconds * 1000) return false;
    }
}

} // namespace

int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc < 3) return 2;
    const std::wstring command = argv[1], title = argv[2];
    if (command == L"clipboard" && argc == 3) {
        std::wstring text;
        if (!WaitFor(_wtof(argv[2]), [&] { return !(text = ClipboardText()).empty(); })) return 1;
        const std::string utf8 = Utf8(text);
        DWORD written = 0;
        WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), utf8.data(), static_cast<DWORD>(utf8.size()),
                  &written, nullptr);
        return 0;
    }
    if ((command == L"wait" || command == L"gone") && argc == 4) {
        const double seconds = _wtof(argv[3]);
        const bool shown = command == L"wait";
        return WaitFor(seconds, [&] { return (FindWindowTitled(title) != nullptr) == shown; }) ? 0
                                                                                               : 1;
    }
    const HWND top = FindWindowTitled(title);
    if (!top) return 1;
    if (command == L"list" && argc == 3) {
        for (HWND control : Controls(top))
            Print(Utf8(ClassOf(control)) + "\t" + (IsWindowEnabled(control) ? "1" : "0") + "\t" +
                  (IsChecked(control) ? "1" : "0") + "\t" + Utf8(TextOf(control)));
        return 0;
    }
    if (command == L"click" && argc == 4) {
        for (HWND control : Controls(top)) {
            if (ClassOf(control) == L"Button" && IsWindowEnabled(control) &&
                TextOf(control) == argv[3]) {
                // Posted: the press may start a modal loop or close the window.
                PostMessageW(control, BM_CLICK, 0, 0);
                return 0;
            }
        }
        return 1;
    }
    return 2;
}
