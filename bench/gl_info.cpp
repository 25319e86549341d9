// The renderer that the replay program and the GL tests get, and how many
// render threads it runs: Mesa's software renderer names each "llvmpipe-N".
#include <dirent.h>

#include <cstdio>
#include <cstring>

#include "gl/gl.h"
#include "offscreen/offscreen.h"

namespace {

int CountRenderThreads() {
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) return 0;
    int count = 0;
    while (const dirent* task = readdir(tasks)) {
        if (task->d_name[0] == '.') continue;
        char path[300];
        std::snprintf(path, sizeof path, "/proc/self/task/%s/comm", task->d_name);
        FILE* comm = std::fopen(path, "r");
        char name[32] = {};
        if (comm) {
            if (!std::fgets(name, sizeof name, comm)) name[0] = '\0';
            std::fclose(comm);
        }
        if (std::strncmp(name, "llvmpipe-", 9) == 0) ++count;
    }
    closedir(tasks);
    return count;
}

}  // namespace

int main() {
    OffscreenContext* context = CreateOffscreenContext(64, 64);
    if (!context) {
        std::fprintf(stderr, "gl_info: no offscreen OpenGL context\n");
        return 1;
    }
    glClear(GL_COLOR_BUFFER_BIT);
    glFinish();
    std::printf("renderer %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    std::printf("render_threads %d\n", CountRenderThreads());
    DestroyOffscreenContext(context);
    return 0;
}
