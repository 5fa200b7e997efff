// The page around the game: sizes the canvas to the screen at its real resolution, forwards
// pointer, keyboard and focus events to the game, unlocks audio on the first gesture, asks
// for a redraw when the web font arrives, and registers the service worker for offline play.
'use strict';

(function () {
  const canvas = document.getElementById('screen');
  window.sozCtx = canvas.getContext('2d', { alpha: false });
  let ready = false;

  // The canvas covers the area inside the safe-area insets (see the page's CSS); its pixels
  // are device pixels, so text and sprites are drawn crisply.
  function resize() {
    const ratio = window.devicePixelRatio || 1;
    const rect = canvas.getBoundingClientRect();
    const width = Math.max(1, Math.round(rect.width * ratio));
    const height = Math.max(1, Math.round(rect.height * ratio));
    if (canvas.width !== width) canvas.width = width;
    if (canvas.height !== height) canvas.height = height;
    if (ready) Module._soz_resize(width, height);
  }

  function canvasPoint(event) {
    const rect = canvas.getBoundingClientRect();
    return [(event.clientX - rect.left) * (canvas.width / rect.width),
            (event.clientY - rect.top) * (canvas.height / rect.height)];
  }

  function unlockAudio() {
    const audio = window.sozAudio;
    if (audio && audio.context.state === 'suspended') audio.context.resume();
  }

  const phases = { pointerdown: 0, pointerup: 1, pointercancel: 2 };
  for (const type of Object.keys(phases)) {
    canvas.addEventListener(type, (event) => {
      event.preventDefault();
      if (!ready) return;
      if (type === 'pointerdown') {
        unlockAudio();
        canvas.setPointerCapture(event.pointerId);
      }
      const [x, y] = canvasPoint(event);
      Module._soz_pointer(phases[type], event.pointerId, x, y);
    });
  }
  // No long-press menus, text selection or double-tap zoom on the game.
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());

  // Tab and the arrows move the game's own focus (which the accessible layer follows), so the
  // page's focus never leaves the game's controls for the browser's.
  const namedKeys = {
    Backspace: 1, Enter: 2, Escape: 3, Tab: 4, ArrowLeft: 6, ArrowRight: 7, ArrowUp: 8,
    ArrowDown: 9, ' ': 10,
  };
  window.addEventListener('keydown', (event) => {
    if (!ready || event.ctrlKey || event.metaKey || event.altKey) return;
    unlockAudio();
    if (event.key === 'Tab' && event.shiftKey) {
      Module._soz_key(5, 0);
    } else if (event.key in namedKeys) {
      Module._soz_key(namedKeys[event.key], 0);
    } else if (event.key.length === 1) {
      Module._soz_key(0, event.key.charCodeAt(0));
    } else {
      return;
    }
    event.preventDefault();
  });

  window.addEventListener('focus', () => ready && Module._soz_focus(1));
  window.addEventListener('blur', () => ready && Module._soz_focus(0));
  document.addEventListener('visibilitychange', () => {
    if (ready) Module._soz_focus(document.visibilityState === 'visible' ? 1 : 0);
  });
  window.addEventListener('resize', resize);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', resize);
  if (document.fonts) document.fonts.addEventListener('loadingdone', () => ready && Module._soz_wake());

  // The test pages read the widgets on screen through this, in CSS pixels of the page.
  window.sozWidgets = function () {
    const state = JSON.parse(Module.UTF8ToString(Module._soz_describe()));
    const rect = canvas.getBoundingClientRect();
    const toCss = rect.width / canvas.width;
    state.widgets = state.widgets.map((w) => Object.assign({}, w, {
      left: rect.left + (state.offsetX + w.x * state.scale) * toCss,
      top: rect.top + (state.offsetY + w.y * state.scale) * toCss,
      width: w.w * state.scale * toCss,
      height: w.h * state.scale * toCss,
    }));
    return state;
  };

  const seed = new URLSearchParams(location.search).get('seed');
  window.Module = {
    canvas,
    arguments: seed && /^[0-9]+$/.test(seed) ? ['--seed', seed] : [],
    // After main(): the game exists and takes the canvas size before its first frame, and
    // whether the page has focus, which later focus events only change.
    postRun: [() => {
      ready = true;
      resize();
      Module._soz_focus(document.hasFocus() ? 1 : 0);
    }],
  };
  resize();

  if ('serviceWorker' in navigator) {
    window.addEventListener('load', () => navigator.serviceWorker.register('sw.js'));
  }
})();
