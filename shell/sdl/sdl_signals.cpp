// SIGTERM, SIGINT and SIGHUP: blocked in every thread from the start of main
// and taken by a thread of their own, which wakes whatever the program is
// waiting in: the setup dialog's FLTK loop, the game's SDL loop (as a close
// request), or the child process that SDL forks for the error box, which it
// ends so that the box's wait returns.
#include <FL/Fl.H>
#include <SDL.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <mutex>
#include <new>

#include "shell/sdl/sdl_signals.h"

namespace {

const int kTerminationSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Shared with forked children: a box child says who it is here.
struct BoxChild {
    std::atomic<int> opening;  // the error box is about to fork its child
    std::atomic<int> caught;   // a signal has come
    std::atomic<pid_t> pid;    // the box's child while it is up, 0 otherwise
};

BoxChild* boxChild = nullptr;
pid_t programPid = 0;
int wakePipe[2] = {-1, -1};
std::atomic<int> caughtSignal{0};

// SDL's event queue may take a close request only between SDL_Init and SDL_Quit.
std::mutex sdlLock;
int sdlTakesQuit = 0;

sigset_t TerminationSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kTerminationSignals) sigaddset(&set, signal);
    return set;
}

void PostQuit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

void* WatchSignals(void*) {
    const sigset_t set = TerminationSet();
    for (;;) {
        int signal = 0;
        if (sigwait(&set, &signal) != 0) continue;
        int none = 0;
        caughtSignal.compare_exchange_strong(none, signal);
        if (boxChild) {
            boxChild->caught = 1;
            if (const pid_t child = boxChild->pid) kill(child, SIGKILL);
        }
        // A full pipe already holds a wake-up: nothing is lost.
        [[maybe_unused]] const ssize_t written = write(wakePipe[1], "", 1);
        std::lock_guard<std::mutex> hold(sdlLock);
        if (sdlTakesQuit) PostQuit();
    }
    return nullptr;
}

// In a child forked by the error box: the signals act on it again, and it
// ends with the program, however that ends.
void InForkedChild() {
    if (!boxChild || !boxChild->opening) return;
    for (const int signal : kTerminationSignals) std::signal(signal, SIG_DFL);
    const sigset_t set = TerminationSet();
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    boxChild->pid = getpid();
    // A signal that came before the pid was known, or a program already gone.
    if (boxChild->caught || getppid() != programPid) _exit(1);
}

void DrainWakePipe(FL_SOCKET fd, void*) {
    char bytes[16];
    while (read(fd, bytes, sizeof bytes) > 0) {
    }
}

}  // namespace

int StartSignalWatch() {
    const sigset_t set = TerminationSet();
    if (pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0) return 0;
    programPid = getpid();
    void* page = mmap(nullptr, sizeof(BoxChild), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (page != MAP_FAILED) {
        boxChild = new (page) BoxChild{};
        pthread_atfork(nullptr, nullptr, InForkedChild);
    }
    if (pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) return 0;
    Fl::add_fd(wakePipe[0], FL_READ, DrainWakePipe);
    pthread_t thread;
    if (pthread_create(&thread, nullptr, WatchSignals, nullptr) != 0) return 0;
    pthread_detach(thread);
    return 1;
}

int SignalCaught() {
    return caughtSignal;
}

int SignalExitCode(int otherwise) {
    const int signal = caughtSignal;
    return signal ? 128 + signal : otherwise;
}

void SignalsCloseGame(int on) {
    std::lock_guard<std::mutex> hold(sdlLock);
    sdlTakesQuit = on;
    if (on && caughtSignal) PostQuit();
}

void ErrorBoxOpening(int opening) {
    if (!boxChild) return;
    boxChild->opening = opening;
    if (!opening) boxChild->pid = 0;
}
