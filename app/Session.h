#pragma once
#include <string>

#include "app/AppOptions.h"

namespace bb::app {

// Exit codes of the program.
enum ExitCode {
    kOk = 0,
    kBadUsage = 2,
    kBadContent = 3,
    kOutputFailed = 4,  // the trace or the screenshot could not be written whole
    kProfileInUse = 5,  // another game is playing on the same profile
    kNoWindow = 6,      // a display is there, but the window or its OpenGL 3.3 context could not be made
};

// Prepares the engine context for a run, headless or windowed: the random
// seed, the trace (with log lines copied into it), the save data, the input,
// the content and the engine services, then the first scene. Returns kOk, or
// the exit code with a one-line message in error. An output path that is one of
// the run's inputs or save files is bad usage; a profile that another game
// holds is kProfileInUse.
int StartSession(const AppOptions& options, std::string& error);
// Takes the profile's lock for the life of the session (StartSession takes it when
// this was not called first): kOk, or kProfileInUse with the message in error.
int LockProfile(const AppOptions& options, std::string& error);
// Closes the trace and whatever the session opened (the profile's lock included);
// "" or why the trace is not whole.
std::string EndSession();

}  // namespace bb::app
