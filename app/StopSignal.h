#pragma once

namespace bb::app {

// SIGTERM and SIGINT ask a run to stop: the frame loops finish the frame they
// are in and end the session as at the last frame (the trace is flushed and
// closed; a save is never cut, since the store replaces its file whole), and
// the program exits 128 + the signal (143, 130). A second signal while the
// first is being served ends the program at once, as without a handler.
// The window library is told to leave the signals alone (it would turn them
// into quit events that a headless loop never reads).
void InstallStopSignals();
// The signal that asked to stop, or 0.
int StopSignal();
// 128 + the stop signal when one came, otherwise code.
int ExitCodeAfterStop(int code);

}  // namespace bb::app
