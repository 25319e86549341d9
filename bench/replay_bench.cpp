// Start-up and frame time of the replay program: each run plays a script of
// TICKS timer events and prints a line per event. The start-up is the time
// from the start of the process to the first line (the first frame is drawn
// just before it); a frame is the time between lines after the first SKIP,
// and its processor time that of the whole process, render threads included.
//   replay_bench REPLAY DATA_DIR WxH SCRIPT TICKS SKIP RUNS
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

double NowMs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Run {
    double startupMs = 0;
    double frameMs = 0;
    double cpuPerFrameMs = 0;
    int lines = 0;
};

// User plus system time of a process, all its threads, in milliseconds.
double CpuMs(pid_t pid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
    FILE* stat = std::fopen(path, "r");
    if (!stat) return -1;
    char text[4096] = {};
    const size_t got = std::fread(text, 1, sizeof text - 1, stat);
    std::fclose(stat);
    text[got] = '\0';
    const char* p = std::strrchr(text, ')');
    unsigned long utime = 0;
    unsigned long stime = 0;
    if (!p || std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime) != 2) {
        return -1;
    }
    return static_cast<double>(utime + stime) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The processor time of the frames is taken between the first line and a
// line well before the last, while the process is sure to be running.
constexpr int kTailLines = 10;

// The child writes to a terminal, so its standard output is line-buffered
// and every line leaves the process as it is printed.
bool RunOnce(const std::vector<std::string>& args, int ticks, int skip, Run* run) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    termios raw{};
    cfmakeraw(&raw);
    int master = -1;
    const double start = NowMs();
    const pid_t pid = forkpty(&master, nullptr, &raw, nullptr);
    if (pid < 0) return false;
    if (pid == 0) {
        execv(argv[0], argv.data());
        _exit(127);
    }
    double first = 0;
    double last = 0;
    double cpuFirst = -1;
    double cpuLate = -1;
    char chunk[4096];
    for (;;) {
        const ssize_t got = read(master, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        const double now = NowMs();
        for (ssize_t i = 0; i < got; ++i) {
            if (chunk[i] != '\n') continue;
            if (run->lines == 0) run->startupMs = now - start;
            if (run->lines == skip) {
                first = now;
                cpuFirst = CpuMs(pid);
            }
            last = now;
            ++run->lines;
            if (run->lines == ticks - kTailLines) cpuLate = CpuMs(pid);
        }
    }
    close(master);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || run->lines != ticks) return false;
    run->frameMs = (last - first) / (ticks - skip - 1);
    run->cpuPerFrameMs = (cpuLate - cpuFirst) / (ticks - kTailLines - skip - 1);
    return cpuFirst >= 0 && cpuLate >= 0;
}

void PrintFigure(const char* name, std::vector<double> values) {
    std::sort(values.begin(), values.end());
    std::printf("%s %.3f %.3f %.3f\n", name, values[values.size() / 2], values.front(), values.back());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 8) {
        std::fprintf(stderr, "usage: replay_bench REPLAY DATA_DIR WxH SCRIPT TICKS SKIP RUNS\n");
        return 2;
    }
    const int ticks = std::atoi(argv[5]);
    const int skip = std::atoi(argv[6]);
    const int runs = std::atoi(argv[7]);
    if (skip < 0 || ticks - skip < 100 || runs < 1) return 2;
    std::vector<double> startups;
    std::vector<double> frames;
    std::vector<double> cpus;
    for (int i = 0; i < runs; ++i) {
        Run run;
        if (!RunOnce({argv[1], "--data", argv[2], "--size", argv[3], argv[4]}, ticks, skip, &run)) {
            std::fprintf(stderr, "replay_bench: run %d failed after %d lines\n", i, run.lines);
            return 1;
        }
        startups.push_back(run.startupMs);
        frames.push_back(run.frameMs);
        cpus.push_back(run.cpuPerFrameMs);
    }
    // name, median, smallest, largest
    PrintFigure("startup_ms", startups);
    PrintFigure("frame_ms", frames);
    PrintFigure("cpu_per_frame_ms", cpus);
    return 0;
}
