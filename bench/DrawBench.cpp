// Frame cost of the scene renderer: the showcase scene (500 soldiers, 8 leaders with labels,
// 20 buildings with roofs and labels, the ground) at 540 x 960 offscreen, GPU work included;
// and the CPU part alone.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "app/OffscreenContext.h"

#include <chrono>

#include "platform/objects/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/gl/FontAtlas.h"
#include "platform/render/gl/GlContext.h"
#include "platform/render/gl/SceneBatches.h"
#include "platform/render/gl/SceneRenderer.h"
#include "platform/render/gl/SceneShowcase.h"

namespace {

using namespace vantle;

void BM_DrawShowcaseScene(benchmark::State& state) {
  constexpr int kWidth = 540, kHeight = 960;
  OffscreenContext context(kWidth, kHeight);
  if (!context.ready()) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  {
    Engine engine;
    engine.screen().width = kWidth;
    engine.screen().height = kHeight;
    BuildShowcaseScene(engine);
    const std::unique_ptr<FontAtlas> font = FontAtlas::LoadDefault();
    SceneRenderer renderer(font.get());
    renderer.Draw(engine, kWidth, kHeight);  // meshes, font and buffers made outside the timing
    glFinish();
    double milliseconds = 0;
    for (auto _ : state) {
      const auto begin = std::chrono::steady_clock::now();
      renderer.Draw(engine, kWidth, kHeight);
      glFinish();
      milliseconds +=
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    }
    state.counters["ms_per_frame"] = milliseconds / static_cast<double>(state.iterations());
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    state.counters["instances"] = renderer.stats().instances;
    state.counters["triangles"] = renderer.stats().triangles;
  }  // the renderer and the engine go while the context is current
}
BENCHMARK(BM_DrawShowcaseScene)->Unit(benchmark::kMillisecond)->UseRealTime();

// The CPU share of a frame: finding and sorting what to draw, without any GL call.
void BM_CollectShowcaseScene(benchmark::State& state) {
  Engine engine;
  BuildShowcaseScene(engine);
  const Camera& camera = *Camera::main();
  SceneBatches batches;
  for (auto _ : state) {
    const SceneView view = SceneView::Of(camera);
    batches.Collect(engine, view, SceneLighting::Of(engine));
    benchmark::DoNotOptimize(batches.opaque.data());
  }
}
BENCHMARK(BM_CollectShowcaseScene)->Unit(benchmark::kMicrosecond);

}  // namespace
