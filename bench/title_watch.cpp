// Watches a game program from outside, through the X server: presses Return
// on its setup dialog, times the first score title, then counts the frames
// the game window shows (one per timer event; the title may be written only
// when it changes) and the program's processor time.
//   title_watch DIALOG_TITLE SECONDS
// Prints startup_ms (from the key press to the first score title, X server
// time), then events_per_s, gap_p99_ms, gap_max_ms and cpu_percent.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace {

double NowMs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

std::string TitleOf(Display* display, Window window) {
    const Atom names[] = {XInternAtom(display, "_NET_WM_NAME", False), XA_WM_NAME};
    for (Atom name : names) {
        Atom type;
        int format;
        unsigned long count;
        unsigned long after;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, window, name, 0, 256, False, AnyPropertyType, &type, &format, &count,
                               &after, &data) == Success && data) {
            std::string title(reinterpret_cast<char*>(data), count);
            XFree(data);
            return title;
        }
    }
    return "";
}

Window FindWindowTitled(Display* display, const std::string& title) {
    Window root;
    Window parent;
    Window* children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        if (TitleOf(display, children[i]) == title) found = children[i];
    }
    if (children) XFree(children);
    return found;
}

long WindowPid(Display* display, Window window) {
    Atom type;
    int format;
    unsigned long count;
    unsigned long after;
    unsigned char* data = nullptr;
    long pid = 0;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), 0, 1, False,
                           XA_CARDINAL, &type, &format, &count, &after, &data) == Success && data) {
        if (count == 1) pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
        XFree(data);
    }
    return pid;
}

// User plus system time of the whole process, all its threads, in seconds.
double CpuSeconds(long pid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%ld/stat", pid);
    FILE* stat = std::fopen(path, "r");
    if (!stat) return -1;
    char text[4096] = {};
    const size_t got = std::fread(text, 1, sizeof text - 1, stat);
    std::fclose(stat);
    text[got] = '\0';
    // Fields after the command name, which ends at the last ')'.
    const char* p = std::strrchr(text, ')');
    if (!p) return -1;
    unsigned long utime = 0;
    unsigned long stime = 0;
    if (std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime) != 2) return -1;
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

int PressReturn(Window window) {
    const std::string id = std::to_string(window);
    const char* argv[] = {"xdotool", "windowfocus", "--sync", id.c_str(), "key", "Return", nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return 0;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Windows come and go while they are watched; a window gone already is no error.
int IgnoreError(Display*, XErrorEvent*) {
    return 0;
}

// The window and every window inside it: a program may draw into a child.
void AddWindowTree(Display* display, Window window, std::vector<Window>* windows) {
    windows->push_back(window);
    Window root;
    Window parent;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return;
    for (unsigned i = 0; i < count; ++i) AddWindowTree(display, children[i], windows);
    if (children) XFree(children);
}

bool NextEvent(Display* display, XEvent* event, double deadline) {
    while (!XPending(display)) {
        if (NowMs() > deadline) return false;
        usleep(200);
    }
    XNextEvent(display, event);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: title_watch DIALOG_TITLE SECONDS\n");
        return 2;
    }
    const double seconds = std::atof(argv[2]);
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 1;
    XSetErrorHandler(IgnoreError);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);

    Window dialog = 0;
    for (double deadline = NowMs() + 60000; !dialog && NowMs() < deadline; usleep(20000)) {
        dialog = FindWindowTitled(display, argv[1]);
    }
    if (!dialog) {
        std::fprintf(stderr, "title_watch: no window \"%s\"\n", argv[1]);
        return 1;
    }
    XSelectInput(display, dialog, KeyPressMask);
    XSync(display, False);
    if (!PressReturn(dialog)) return 1;

    // Every window made from here on is watched for its title.
    Time pressed = 0;
    Time firstTitle = 0;
    Window game = 0;
    XEvent event;
    for (double deadline = NowMs() + 60000; !firstTitle && NextEvent(display, &event, deadline);) {
        if (event.type == KeyPress && !pressed) {
            pressed = event.xkey.time;
        } else if (event.type == CreateNotify) {
            XSelectInput(display, event.xcreatewindow.window, PropertyChangeMask);
        } else if (event.type == PropertyNotify && pressed &&
                   (event.xproperty.atom == XA_WM_NAME ||
                    event.xproperty.atom == XInternAtom(display, "_NET_WM_NAME", False)) &&
                   TitleOf(display, event.xproperty.window).rfind("Quibo! You", 0) == 0) {
            firstTitle = event.xproperty.time;
            game = event.xproperty.window;
        }
    }
    if (!firstTitle) {
        std::fprintf(stderr, "title_watch: no score title after Return\n");
        return 1;
    }
    std::printf("startup_ms %lu\n", static_cast<unsigned long>(firstTitle - pressed));

    int damageEvent = 0;
    int damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "title_watch: the X server has no damage extension\n");
        return 1;
    }
    // A frame shown is damage to the window that holds the drawing; it is
    // reported once and taken back, so each frame gives one event.
    std::vector<Window> windows;
    AddWindowTree(display, game, &windows);
    std::map<Damage, std::vector<double>> frames;
    for (Window window : windows) frames[XDamageCreate(display, window, XDamageReportNonEmpty)];

    const long pid = WindowPid(display, game);
    const double cpuStart = pid ? CpuSeconds(pid) : -1;
    const double start = NowMs();
    while (NextEvent(display, &event, start + seconds * 1000)) {
        if (event.type == damageEvent + XDamageNotify) {
            const auto* notify = reinterpret_cast<const XDamageNotifyEvent*>(&event);
            XDamageSubtract(display, notify->damage, None, None);
            frames[notify->damage].push_back(NowMs());
        }
    }
    const double elapsed = NowMs() - start;
    const double cpuEnd = pid ? CpuSeconds(pid) : -1;
    std::vector<double> times;
    for (const auto& window : frames) {
        if (window.second.size() > times.size()) times = window.second;
    }

    std::vector<double> gaps;
    for (size_t i = 1; i < times.size(); ++i) gaps.push_back(times[i] - times[i - 1]);
    std::sort(gaps.begin(), gaps.end());
    const double p99 = gaps.empty() ? 0 : gaps[std::min(gaps.size() - 1, gaps.size() * 99 / 100)];
    std::printf("events_per_s %.2f\n", times.size() * 1000.0 / elapsed);
    std::printf("gap_p99_ms %.2f\n", p99);
    std::printf("gap_max_ms %.2f\n", gaps.empty() ? 0 : gaps.back());
    std::printf("cpu_percent %.1f\n", cpuStart >= 0 && cpuEnd >= 0 ? (cpuEnd - cpuStart) * 100000.0 / elapsed : -1.0);
    std::printf("pid %ld\n", pid);
    XCloseDisplay(display);
    return 0;
}
