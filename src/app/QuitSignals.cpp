#include "app/QuitSignals.h"

#include <csignal>

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#define VANTLE_POSIX_SIGNALS 1
#include <signal.h>
#endif

namespace vantle::QuitSignals {

namespace {

// The one piece of global mutable state outside the engine's service slots: a signal
// handler may touch nothing but a flag of this type.
volatile std::sig_atomic_t requested = 0;

#ifdef VANTLE_POSIX_SIGNALS
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

void OnSignal(int signal) {
  if (requested == 0) requested = signal;
}
#endif

}  // namespace

void Install() {
  requested = 0;
#ifdef VANTLE_POSIX_SIGNALS
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  // Restarted calls: a save in progress is not cut short by the signal that asks for it.
  // Reset to the default after one: the second Ctrl-C ends a stuck game at once.
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  for (int signal : kSignals) {
    // One ignored from the start stays ignored, as `nohup` and shells expect.
    struct sigaction inherited {};
    if (sigaction(signal, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN) continue;
    sigaction(signal, &action, nullptr);
  }
#endif
}

int Requested() { return requested; }

const char* Name([[maybe_unused]] int signal) {  // unused where there are no signals
#ifdef VANTLE_POSIX_SIGNALS
  switch (signal) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    case SIGHUP:
      return "SIGHUP";
  }
#endif
  return "a stop signal";
}

}  // namespace vantle::QuitSignals
