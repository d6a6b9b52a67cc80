// The browser's entry point. The page passes its query as the command line (`?autoplay&seed=3`
// is `--autoplay --seed 3`, `?autoplay=newcomer` is `--autoplay newcomer`); the saved game is
// read back from IndexedDB; then the app runs one frame per animation frame, as the browser
// calls it, never returning to a loop of its own.

#include <emscripten.h>

#include <memory>

#include "app/App.h"
#include "app/web/WebGame.h"
#include "app/web/WebStorage.h"
#include "platform/objects/Log.h"

namespace {

void RunFrame(void* game) {
  if (static_cast<vantle::WebGame*>(game)->Frame()) return;
  emscripten_cancel_main_loop();
  EM_ASM({ Module.vantleGame = 0; });
  std::unique_ptr<vantle::WebGame> stopped(static_cast<vantle::WebGame*>(game));
  stopped->SaveAndFlush();
  vantle::Log::Info("The game has stopped; reload the page to play again");
}

}  // namespace

// Called by the page once the saved game is loaded, with the options main() read.
extern "C" EMSCRIPTEN_KEEPALIVE void VantleWebStart(void* options) {
  const std::unique_ptr<vantle::AppOptions> read(static_cast<vantle::AppOptions*>(options));
  auto game = std::make_unique<vantle::WebGame>(*read);
  if (!game->ready()) {  // the reason is logged, in the browser's console
    EM_ASM({ Module.setStatus("The game cannot start; the browser's console says why"); });
    return;
  }
  // The page keeps the game to save it when it is hidden or left.
  EM_ASM({ Module.vantleGame = $0; }, game.get());
  emscripten_set_main_loop_arg(RunFrame, game.release(), 0, false);
}

// Called by the page when it is hidden or left: the last chance to keep the game.
extern "C" EMSCRIPTEN_KEEPALIVE void VantleWebFlush(void* game) {
  static_cast<vantle::WebGame*>(game)->SaveAndFlush();
}

// What the browser test reads (WebGame::Probe).
extern "C" EMSCRIPTEN_KEEPALIVE const char* VantleWebProbe(void* game, int what) {
  return static_cast<vantle::WebGame*>(game)->Probe(what);
}

int main(int argc, char** argv) {
  auto options = std::make_unique<vantle::AppOptions>();
  if (auto exitCode = vantle::ParseCommandLine(argc, argv, *options)) return *exitCode;
  options->contentDir = "/content";  // packed with the page
  options->dataDir = vantle::WebStorage::kDirectory;
  vantle::WebStorage::MountThenStart(options.release());
  return 0;  // the runtime stays alive: the start and every frame come from the browser
}
