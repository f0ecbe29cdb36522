/*
 * Gives a test program its library list, its mode word and its log. Each log call opens the file,
 * appends one line and closes it again, so lines already written outlast an abrupt end and a test
 * can read them while the program runs.
 */
#include "test_program.h"

#include <windows.h>

#include "skinkit/skinkit.h"

const LibraryEntry kTestLibraries[2] = {
    {"Core", nullptr},
    {"SkinKit", &skinkit_ProcessNotifyLib},
};

std::string TestMode() {
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    std::string mode;
    if (argv && argc > 1) {
        char text[64] = {};
        // The last byte is left out of the size given, so the text stays terminated.
        WideCharToMultiByte(CP_ACP, 0, argv[1], -1, text, sizeof text - 1, nullptr, nullptr);
        mode = text;
    }
    LocalFree(argv);
    return mode;
}

void Log(const std::string& line) {
    char path[MAX_PATH];
    if (!GetEnvironmentVariableA("QM_TEST_LOG", path, MAX_PATH)) return;
    HANDLE f = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, 0,
                           nullptr);
    if (f == INVALID_HANDLE_VALUE) return;
    const std::string text = line + "\n";
    DWORD n;
    WriteFile(f, text.data(), static_cast<DWORD>(text.size()), &n, nullptr);
    CloseHandle(f);
}
