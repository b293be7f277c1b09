// hold_file PATH MILLISECONDS: holds the file open for reading, as a scanner
// does, sharing reading and writing but not deletion, for that long. It
// writes "held" and a line break to its standard output once the file is
// open, then, before it lets the file go, the file's bytes as its handle
// reads them.
#include <windows.h>

#include <cwchar>
#include <string>

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) return 2;
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    const HANDLE file = CreateFileW(argv[1], GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    DWORD written = 0;
    WriteFile(out, "held\n", 5, &written, nullptr);
    Sleep(static_cast<DWORD>(std::wcstoul(argv[2], nullptr, 10)));
    std::string bytes(1 << 16, '\0');
    DWORD read = 0;
    if (!ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr)) read = 0;
    WriteFile(out, bytes.data(), read, &written, nullptr);
    CloseHandle(file);
    return 0;
}
