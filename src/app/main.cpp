#include <SDL.h>

#include "app/App.h"
#include "app/AppIcon.h"
#include "app/QuitSignals.h"

int main(int argc, char** argv) {
  vantle::AppOptions options;
  if (auto exitCode = vantle::ParseCommandLine(argc, argv, options)) return *exitCode;
  if (options.checkContent) return vantle::CheckContent(options);
  if (!options.iconFile.empty()) return vantle::WriteAppIcon(options.iconSize, options.iconFile) ? 0 : 1;
  // The app's own handlers, in both modes: SDL's would only turn two of the signals into a
  // window-close event, which a headless run never reads.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  vantle::QuitSignals::Install();
  vantle::App app(std::move(options));
  return app.Run();
}
