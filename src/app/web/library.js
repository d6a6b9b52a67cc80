// The drawing scale the canvas is sized by, in place of the page's devicePixelRatio: SDL
// sizes the canvas to its CSS size times this and the game's pixelScale follows, so the
// interface keeps its size in points at any scale (draw-scale.js decides it).
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio: function() {
    return Module.vantleDrawScale ? Module.vantleDrawScale() : ((typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0);
  },
});
