// Another Windows program that holds a file open for as long as a test needs it:
//   store_hold_file PATH none|read|all
// opens PATH for reading and writing, allowing others no access, reading, or every kind of
// access, says "ready" on standard output, and keeps the file until its input ends.
#include <cstdio>
#include <cwchar>

#include <windows.h>

int wmain(int argc, wchar_t *argv[])
{
    if (argc != 3) {
        std::fputs("usage: store_hold_file PATH none|read|all\n", stderr);
        return 2;
    }
    const DWORD share = std::wcscmp(argv[2], L"all") == 0
                            ? FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE
                        : std::wcscmp(argv[2], L"read") == 0 ? FILE_SHARE_READ
                                                             : 0;
    const HANDLE file = ::CreateFileW(argv[1], GENERIC_READ | GENERIC_WRITE, share, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "store_hold_file: cannot open (error %lu)\n", ::GetLastError());
        return 1;
    }
    // Not in the test's folder, which it would otherwise keep from being removed.
    ::SetCurrentDirectoryW(L"C:\\");
    std::puts("ready");
    std::fflush(stdout);
    char buffer[256];
    DWORD got = 0;
    while (::ReadFile(::GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof buffer, &got, nullptr) &&
           got > 0) {
    }
    ::CloseHandle(file);
    return 0;
}
