// Looks at the Windows program from beside it, under the same Wine server:
// the dialog template compiled into the .exe, the live controls and windows,
// and the titles a window goes through. Prints one line per item.
//
//   windows_probe template <exe>           dialog 1000 and icon 101 as stored
//   windows_probe version <exe>            the version information, as the
//                                          file's properties read it
//   windows_probe controls <window title>  child windows with screen rectangles
//   windows_probe window <class name>      style, class and rectangles of a window
//   windows_probe titles <class name> <n>  the first n distinct titles of a window,
//                                          after a line "watching"
//   windows_probe run <program> [arg...]   starts the program by its command line
//                                          and says "exit N" when it has ended
//   windows_probe hold <file> <while>      keeps the file open, sharing reading and
//                                          writing but not its deletion, after a
//                                          line "holding", while <while> is there
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string Narrow(const WCHAR* text) {
    std::string out;
    for (; *text != 0; ++text) out += *text < 128 ? static_cast<char>(*text) : '?';
    return out;
}

// A name-or-ordinal field of a dialog template: 0xFFFF then an ordinal, or a
// zero-terminated string. Advances p past it.
std::string NameOrOrdinal(const WORD*& p) {
    if (*p == 0xFFFF) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "#%u", p[1]);
        p += 2;
        return buffer;
    }
    std::string text = Narrow(reinterpret_cast<const WCHAR*>(p));
    p += text.size() + 1;
    return text;
}

const WORD* AlignDword(const WORD* p) {
    return reinterpret_cast<const WORD*>((reinterpret_cast<ULONG_PTR>(p) + 3) & ~ULONG_PTR(3));
}

int PrintTemplate(const char* exe) {
    HMODULE module = LoadLibraryExA(exe, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (module == nullptr) return 2;
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(1000), MAKEINTRESOURCEA(5));
    if (found == nullptr) return 3;
    const auto* dialog = static_cast<const DLGTEMPLATE*>(LockResource(LoadResource(module, found)));
    // A DIALOGEX template starts with version 1 and signature 0xFFFF.
    const WORD* p = reinterpret_cast<const WORD*>(dialog);
    if (p[0] == 1 && p[1] == 0xFFFF) {
        std::printf("dialogex\n");
        return 0;
    }
    std::printf("dialog style=0x%08lX exstyle=0x%08lX items=%d at=%d,%d size=%dx%d",
                dialog->style, dialog->dwExtendedStyle, dialog->cdit, dialog->x, dialog->y,
                dialog->cx, dialog->cy);
    p = reinterpret_cast<const WORD*>(dialog + 1);
    std::string menu = NameOrOrdinal(p);
    std::string windowClass = NameOrOrdinal(p);
    std::string caption = NameOrOrdinal(p);
    std::printf(" menu=\"%s\" class=\"%s\" caption=\"%s\"", menu.c_str(), windowClass.c_str(),
                caption.c_str());
    if (dialog->style & DS_SETFONT) {
        WORD points = *p++;
        std::string face = NameOrOrdinal(p);
        std::printf(" font=%d,\"%s\"", points, face.c_str());
    }
    std::printf("\n");
    for (int i = 0; i < dialog->cdit; ++i) {
        p = AlignDword(p);
        const auto* item = reinterpret_cast<const DLGITEMTEMPLATE*>(p);
        p = reinterpret_cast<const WORD*>(item + 1);
        std::string itemClass = NameOrOrdinal(p);
        std::string text = NameOrOrdinal(p);
        WORD extra = *p++;
        p = reinterpret_cast<const WORD*>(reinterpret_cast<const BYTE*>(p) + extra);
        std::printf("item id=%d class=%s style=0x%08lX exstyle=0x%08lX at=%d,%d size=%dx%d text=\"%s\"\n",
                    item->id, itemClass.c_str(), item->style, item->dwExtendedStyle, item->x, item->y,
                    item->cx, item->cy, text.c_str());
    }
    found = FindResourceA(module, MAKEINTRESOURCEA(101), MAKEINTRESOURCEA(14));
    if (found != nullptr) {
        const BYTE* group = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
        WORD count = *reinterpret_cast<const WORD*>(group + 4);
        for (int i = 0; i < count; ++i) {
            const BYTE* entry = group + 6 + 14 * i;
            std::printf("icon id=101 size=%dx%d colours=%d bits=%d\n", entry[0] ? entry[0] : 256,
                        entry[1] ? entry[1] : 256, entry[2], *reinterpret_cast<const WORD*>(entry + 6));
        }
    }
    return 0;
}

int PrintVersion(const char* exe) {
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeA(exe, &ignored);
    if (size == 0) return 2;
    std::string block(size, '\0');
    if (!GetFileVersionInfoA(exe, 0, size, block.data())) return 3;
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(block.data(), "\\", &value, &length) || length < sizeof(VS_FIXEDFILEINFO)) return 4;
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    std::printf("fixed signature=0x%08lX file=%u.%u.%u.%u product=%u.%u.%u.%u flags=0x%lX os=0x%05lX type=%lu\n",
                fixed->dwSignature, HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
                HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS),
                HIWORD(fixed->dwProductVersionMS), LOWORD(fixed->dwProductVersionMS),
                HIWORD(fixed->dwProductVersionLS), LOWORD(fixed->dwProductVersionLS),
                fixed->dwFileFlags & fixed->dwFileFlagsMask, fixed->dwFileOS, fixed->dwFileType);
    // The strings of the first language the file names, as Explorer shows them.
    if (!VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &value, &length) || length < 4) return 5;
    const WORD* language = static_cast<const WORD*>(value);
    std::printf("translation %04X %u\n", language[0], language[1]);
    const char* names[] = {"ProductName", "FileDescription", "FileVersion", "ProductVersion",
                           "LegalCopyright", "OriginalFilename"};
    for (const char* name : names) {
        char path[96];
        std::snprintf(path, sizeof path, "\\StringFileInfo\\%04X%04X\\%s", language[0], language[1], name);
        char* text = nullptr;
        if (!VerQueryValueA(block.data(), path, reinterpret_cast<void**>(&text), &length)) text = nullptr;
        std::printf("string %s=\"%s\"\n", name, text != nullptr ? text : "(none)");
    }
    return 0;
}

BOOL CALLBACK PrintControl(HWND control, LPARAM) {
    char windowClass[64];
    char text[256];
    GetClassNameA(control, windowClass, sizeof windowClass);
    GetWindowTextA(control, text, sizeof text);
    RECT r;
    GetWindowRect(control, &r);
    LONG style = GetWindowLongA(control, GWL_STYLE);
    LRESULT checked = SendMessageA(control, BM_GETCHECK, 0, 0);
    std::printf("control id=%d class=%s style=0x%08lX checked=%d at=%ld,%ld size=%ldx%ld text=\"%s\"\n",
                GetDlgCtrlID(control), windowClass, static_cast<unsigned long>(style),
                std::strcmp(windowClass, "Button") == 0 ? static_cast<int>(checked) : -1,
                r.left, r.top, r.right - r.left, r.bottom - r.top, text);
    return TRUE;
}

int PrintControls(const char* title) {
    HWND window = FindWindowA(nullptr, title);
    if (window == nullptr) return 2;
    EnumChildWindows(window, PrintControl, 0);
    return 0;
}

int PrintWindow(const char* className) {
    HWND window = FindWindowA(className, nullptr);
    if (window == nullptr) return 2;
    RECT outer;
    RECT client;
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    char text[256];
    GetWindowTextA(window, text, sizeof text);
    std::printf("window style=0x%08lX exstyle=0x%08lX at=%ld,%ld size=%ldx%ld client=%ldx%ld "
                "classstyle=0x%08lX visible=%d title=\"%s\"\n",
                static_cast<unsigned long>(GetWindowLongA(window, GWL_STYLE)),
                static_cast<unsigned long>(GetWindowLongA(window, GWL_EXSTYLE)), outer.left, outer.top,
                outer.right - outer.left, outer.bottom - outer.top, client.right, client.bottom,
                static_cast<unsigned long>(GetClassLongA(window, GCL_STYLE)),
                IsWindowVisible(window) ? 1 : 0, text);
    return 0;
}

// Polls fast enough to see every title, as the game rewrites it on each tick.
// The first line says the probe is running, so a test can wait for it
// before it lets the window change.
int PrintTitles(const char* className, int wanted) {
    std::printf("watching\n");
    std::fflush(stdout);
    HWND window = nullptr;
    std::string last;
    for (int seen = 0; seen < wanted;) {
        if (window == nullptr) {
            window = FindWindowA(className, nullptr);
            if (window == nullptr) {
                Sleep(1);
                continue;
            }
        }
        char text[256];
        if (!IsWindow(window)) return 3;
        GetWindowTextA(window, text, sizeof text);
        if (seen == 0 || last != text) {
            last = text;
            std::printf("title \"%s\"\n", text);
            std::fflush(stdout);
            ++seen;
        }
    }
    return 0;
}

// One argument as the C runtime reads it back: quoted where it holds a blank,
// a tab or a quote, with the backslashes before a quote doubled.
std::string Quote(const char* arg) {
    if (*arg != 0 && std::strpbrk(arg, " \t\"") == nullptr) return arg;
    std::string out = "\"";
    int backslashes = 0;
    for (const char* c = arg;; ++c) {
        if (*c == '\\') {
            ++backslashes;
            continue;
        }
        if (*c == 0 || *c == '"') out.append(backslashes * 2 + (*c == '"'), '\\');
        else out.append(backslashes, '\\');
        backslashes = 0;
        if (*c == 0) break;
        out += *c;
    }
    return out + "\"";
}

// The exit code as the Wine server keeps it. A process that is slow to finish
// exiting after its last thread (a busy machine) is killed by the server a
// second later, so the shell that started it would see 137 however it ended.
int RunProgram(int argc, char** argv) {
    std::string line;
    for (int i = 0; i < argc; ++i) line += (i > 0 ? " " : "") + Quote(argv[i]);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        std::printf("cannot start %s: error %lu\n", line.c_str(), GetLastError());
        return 2;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    std::printf("exit %lu\n", code);
    std::fflush(stdout);
    return 0;
}

int HoldFile(const char* path, const char* whileThere) {
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::printf("cannot open %s: error %lu\n", path, GetLastError());
        return 2;
    }
    std::printf("holding\n");
    std::fflush(stdout);
    while (GetFileAttributesA(whileThere) != INVALID_FILE_ATTRIBUTES) Sleep(20);
    CloseHandle(file);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "template") == 0) return PrintTemplate(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "version") == 0) return PrintVersion(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "controls") == 0) return PrintControls(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "window") == 0) return PrintWindow(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "titles") == 0) return PrintTitles(argv[2], std::atoi(argv[3]));
    if (argc >= 3 && std::strcmp(argv[1], "run") == 0) return RunProgram(argc - 2, argv + 2);
    if (argc == 4 && std::strcmp(argv[1], "hold") == 0) return HoldFile(argv[2], argv[3]);
    std::fprintf(stderr,
                 "usage: windows_probe template EXE | version EXE | controls TITLE | window CLASS | titles CLASS N"
                 " | run PROGRAM [ARG...] | hold FILE WHILE\n");
    return 1;
}
