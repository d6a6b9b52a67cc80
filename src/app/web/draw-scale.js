// The canvas's drawing scale (pixels per CSS pixel), run before the game's code: the page's
// devicePixelRatio, but never above 2 (a 3x phone would draw 2.25 times the pixels for a
// sharpness nobody sees at arm's length), stepped down a quarter at a time while frames come
// late and up again once they have had room for a while. A change is a window resize for
// SDL, which resizes the canvas; the game's screen and pixelScale follow in that frame.
Module.vantleScale = (function () {
  const CAP = 2;
  const STEP = 0.25;
  const FLOOR = 1;
  const WINDOW = 90;          // frames judged at a time
  const LATE_MS = 25;         // past one and a half 60 Hz frames
  const TOO_LATE = 0.25;      // a quarter of a window late: step down
  const ROOM = 0.03;          // hardly any late: room to step up...
  const ROOM_WINDOWS = 4;     // ...after this many such windows in a row, doubled by each fall back
  let drop = 0;               // steps below the page's scale
  let fixed = false;          // the browser test holds the scale still
  let last = 0;
  let frames = 0;
  let late = 0;
  let calm = 0;
  let patience = ROOM_WINDOWS;
  let raisedAt = -1;
  let windows = 0;

  function page() {
    return Math.min((typeof devicePixelRatio == 'number' && devicePixelRatio) || 1, CAP);
  }
  function scale() {
    return Math.max(page() - drop * STEP, Math.min(FLOOR, page()));
  }
  function change(by) {
    const before = scale();
    drop = Math.max(0, drop + by);
    if (scale() === before) { drop -= by; return; }
    console.log('Vantle: drawing at ' + scale() + ' pixels per CSS pixel');
    window.dispatchEvent(new Event('resize'));
  }
  function judge() {
    ++windows;
    const share = late / frames;
    frames = late = 0;
    if (share > TOO_LATE) {
      calm = 0;
      if (raisedAt === windows - 1) patience *= 2;  // the step up did not hold: wait longer next time
      change(1);
    } else if (share < ROOM && drop > 0 && ++calm >= patience) {
      calm = 0;
      raisedAt = windows;
      change(-1);
    }
  }
  function note(time) {
    // Judged once the game runs; a hidden page gets no frames, so the gap after it is no lateness.
    if (last && !fixed && Module.vantleGame && document.visibilityState === 'visible' && time - last < 1000) {
      ++frames;
      if (time - last > LATE_MS) ++late;
      if (frames >= WINDOW) judge();
    }
    last = time;
    requestAnimationFrame(note);
  }
  requestAnimationFrame(note);
  Module.vantleDrawScale = scale;
  return {
    scale: scale,
    // Holds the scale at the page's (capped) ratio, or lets it follow the frames again.
    hold(still) { fixed = still; if (still && drop) { drop = 0; window.dispatchEvent(new Event('resize')); } },
  };
})();
