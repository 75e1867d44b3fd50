// The floor of the browser build's load: a bare WebGL 2 page built with the same emscripten and
// flags as the game, that clears its canvas once and reports that first frame as the game does
// (Module.firstFrameMs, in milliseconds after navigation). tests/web/load.js measures the game's
// download and first frame beside this page's, in one run; docs/PERFORMANCE.md shows both.
#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

namespace {

EM_JS(void, floor_first_frame, (double ms), {
    Module.firstFrameMs = ms;
    if (Module.onFirstFrame) Module.onFirstFrame(ms);
});

void Frame() {
    glClearColor(0.55f, 0.78f, 0.93f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    floor_first_frame(emscripten_get_now());
    emscripten_cancel_main_loop();
}

}  // namespace

int main() {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.alpha = EM_FALSE;
    attrs.antialias = EM_FALSE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attrs);
    if (context <= 0 || emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) return 1;
    emscripten_set_canvas_element_size("#canvas", 390, 844);
    emscripten_set_main_loop(&Frame, 0, EM_FALSE);
    return 0;
}
