// The picture's notices drawn over it, from the game's state as it stands.
#include <string>
#include <vector>

#include "game/game.h"
#include "gl/gl.h"
#include "shell/recorder.h"
#include "shell/events.h"
#include "shell/sdl/sdl_errors.h"
#include "shell/sdl/sdl_notice.h"
#include "shell/sdl/sdl_window.h"

namespace {

// Draws the shell's messages over a finished frame. DrawNotices takes a fresh snapshot of the game
// from CurrentState, has NoticeLinesOf choose the lines and NoticeRectsOf lay them out, then fills
// the rectangles in the order given, since a box must come before its letters. Nothing but the
// on/off switch is kept here between calls.
int shown = 1;

// The game's notices as they stand.
NoticeState CurrentState() {
    NoticeState state;
    state.fullScreen = ShownFullScreen();
    state.paused = GamePaused();
    state.caught = !game.playerAlive;
    state.title = sdlShell.title;
    const std::string pausedAfter = " (paused)";
    // The length is tested first: for a title shorter than the suffix's 9 characters the
    // subtraction would wrap round and compare would throw. A 20-character title that ends in the
    // suffix is cut to 11.
    if (state.title.size() >= pausedAfter.size() &&
        state.title.compare(state.title.size() - pausedAfter.size(), pausedAfter.size(), pausedAfter) == 0) {
        state.title.resize(state.title.size() - pausedAfter.size());
    }
    if (DemoRecordingFailed()) state.recordingError = LastErrorShown();
    return state;
}

}  // namespace

void SetNoticesShown(int on) {
    shown = on;
}

void DrawNotices(int areaWidth, int areaHeight) {
    if (!shown) return;
    const std::vector<NoticeRect> rects = NoticeRectsOf(NoticeLinesOf(CurrentState()), areaWidth, areaHeight);
    if (rects.empty()) return;
    // The attribute stack does not hold the matrices, so each of the three is pushed on its own
    // stack.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Whole pixels from the top left: a rectangle's edges fall between pixels.
    glOrtho(0.0, areaWidth, areaHeight, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glViewport(0, 0, areaWidth, areaHeight);
    for (GLenum capability : {GL_LIGHTING, GL_TEXTURE_2D, GL_DEPTH_TEST, GL_FOG, GL_BLEND, GL_CULL_FACE,
                              GL_ALPHA_TEST, GL_SCISSOR_TEST, GL_DITHER, GL_STENCIL_TEST}) {
        glDisable(capability);
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    for (const NoticeRect& rect : rects) {
        const GLubyte level = rect.white ? 255 : 0;
        glColor3ub(level, level, level);
        glRecti(rect.x, rect.y, rect.x + rect.width, rect.y + rect.height);
    }
    // The model-view mode is still selected here, so its stack is popped first. glPopAttrib comes
    // last, as it also brings back the caller's matrix mode.
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}
