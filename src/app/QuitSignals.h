#pragma once
// Requests from outside to stop the game: on POSIX systems SIGINT (Ctrl-C), SIGTERM (a
// shutdown, a process manager) and SIGHUP (the terminal or session went away). The handler
// only notes the request; the app's loop sees it, saves and leaves as at any clean exit. A
// second request of the same kind ends the process at once, for a loop that is stuck. A
// signal the game was started with ignored (`nohup`) stays ignored.
//
// Where there are no such signals (the browser build) Install does nothing and no request
// ever arrives; this file is the only place that knows about signals.

namespace vantle::QuitSignals {

// Installs the handlers and forgets any earlier request.
void Install();
// The first signal received since Install, or 0.
int Requested();
// The signal's name for the log ("SIGTERM").
const char* Name(int signal);

}  // namespace vantle::QuitSignals
