#include "app/StopSignal.h"

#include <SDL2/SDL.h>

#include <csignal>

namespace bb::app {

namespace {

volatile std::sig_atomic_t stopSignal = 0;

extern "C" void OnStopSignal(int sig) {
    if (stopSignal != 0) {
        // Asked twice: whatever the loop is stuck in, end now.
        std::signal(sig, SIG_DFL);
        std::raise(sig);
        return;
    }
    stopSignal = sig;
}

}  // namespace

void InstallStopSignals() {
    // Before any subsystem starts: SDL installs its own handlers on init otherwise.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

int StopSignal() { return int(stopSignal); }

int ExitCodeAfterStop(int code) { return stopSignal != 0 ? 128 + int(stopSignal) : code; }

}  // namespace bb::app
