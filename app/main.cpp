#include <csignal>

#include "app/GameApp.h"
#include "app/Options.h"

namespace {
extern "C" void OnStopSignal(int) { GameApp::RequestStop(); }
}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (auto code = ParseOptions(argc, argv, options)) {
        return *code;
    }
    // Closing from outside goes through the same save-then-quit path as the window.
    std::signal(SIGTERM, OnStopSignal);
    std::signal(SIGINT, OnStopSignal);
    GameApp app(options);
    return app.Run();
}
