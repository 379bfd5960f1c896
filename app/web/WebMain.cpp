// holegame in a browser page. The page's address carries the options (see AddressOptions.h);
// the saved game lives in the browser's IndexedDB through Emscripten's IDBFS, mounted on the
// save folder and read before main (pre.js). The game runs one frame per animation frame; the
// page's visibilitychange and pagehide handlers pause it at once (which saves), because a
// hidden page gets no more frames to notice it in.
#include "app/AddressOptions.h"
#include "app/GameApp.h"
#include "app/WindowHost.h"

#include <cstdio>
#include <emscripten.h>
#include <string>

namespace {

// Where pre.js mounts the browser's lasting storage.
constexpr const char* kSaveFolder = "/holegame";

GameApp* g_app = nullptr;
WindowHost* g_host = nullptr;

void RunFrame() {
    if (g_app->Step()) {
        return;
    }
    emscripten_cancel_main_loop();
    const int code = g_app->End();
    delete g_host;
    g_host = nullptr;
    std::fflush(stdout);
    std::fflush(stderr);
    EM_ASM({ Module["holeRunEnded"]($0); }, code);
}

// A run that cannot start tells the page why (the log above names the fault).
int Refuse(int code) {
    std::fflush(stdout);
    std::fflush(stderr);
    EM_ASM({ Module["holeRunEnded"]($0); }, code);
    return code;
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void HolePageHidden(int hidden) {
    if (g_host) {
        g_host->SetPageHidden(hidden != 0);
    }
}

// pre.js passes the address's query ("?autoplay=1&seed=3") as the one argument.
int main(int argc, char** argv) {
    const std::string query = argc > 1 ? argv[1] : "";

    Options options;
    if (const auto code = ParseAddressOptions(query, options)) {
        return Refuse(*code);
    }
    options.saveDir = kSaveFolder;
    g_app = new GameApp(options);
    g_host = new WindowHost(options);
    if (const auto code = g_app->Start(*g_host)) {
        delete g_host;
        g_host = nullptr;
        return Refuse(*code);
    }
    EM_ASM({ Module["holeRunStarted"](); });
    // 0: the browser's animation frames; main returns and the page keeps the game.
    emscripten_set_main_loop(RunFrame, 0, 0);
    return 0;
}
