// The page around the game: sizes the canvas to the screen at its real resolution, forwards
// pointer, keyboard and focus events to the game, starts audio on the first gesture, asks
// for a redraw when the web font arrives, takes the title splash away once the game has drawn,
// and registers the service worker for offline play.
'use strict';

(function () {
  const canvas = document.getElementById('screen');
  window.soz.ctx = canvas.getContext('2d', { alpha: false });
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

  // Audio may start on a gesture only: a touch's pointerdown does not count as one in every
  // browser, its pointerup does.
  function unlockAudio() {
    const audio = window.soz.audio;
    if (!audio) return;
    audio.start();
    if (audio.context.state === 'suspended') audio.context.resume();
  }

  const phases = { pointerdown: 0, pointerup: 1, pointercancel: 2 };
  for (const type of Object.keys(phases)) {
    canvas.addEventListener(type, (event) => {
      event.preventDefault();
      if (!ready) return;
      if (type !== 'pointercancel') unlockAudio();
      if (type === 'pointerdown') canvas.setPointerCapture(event.pointerId);
      const [x, y] = canvasPoint(event);
      Module._soz_pointer(phases[type], event.pointerId, x, y);
    });
  }
  // No long-press menus, text selection or double-tap zoom on the game.
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());

  // Tab and the arrows move the game's own focus (which the accessible layer follows), so the
  // page's focus never leaves the game's controls for the browser's.
  const namedKeys = {
    Backspace: 1, Enter: 2, Escape: 3, Tab: 5, ArrowLeft: 7, ArrowRight: 8, ArrowUp: 9,
    ArrowDown: 10, ' ': 11,
  };
  window.addEventListener('keydown', (event) => {
    if (!ready || event.ctrlKey || event.metaKey || event.altKey) return;
    unlockAudio();
    if (event.key === 'Tab' && event.shiftKey) {
      Module._soz_key(6, 0);
    } else if (event.key in namedKeys) {
      Module._soz_key(namedKeys[event.key], 0);
    } else if (event.key.length === 1) {
      Module._soz_key(0, event.key.charCodeAt(0));
    } else {
      return;
    }
    event.preventDefault();
  });

  // The phone's back gesture: while the screen on show answers it (the game screen, an open
  // dialog), the page keeps one history entry of its own, and going back from that entry is
  // the game's back key instead of leaving the page.
  // A reload keeps the current history entry and its state: when that is the entry pushed
  // before the reload, it is taken as ours again, so the first frame either keeps it or drops
  // it, and never pushes a second one behind it.
  const backKey = 4;
  let backEntry = Boolean(history.state && history.state.sozBack);
  window.soz.backWanted = function (wanted) {
    if (wanted === backEntry) return;
    backEntry = wanted;
    if (wanted) history.pushState({ sozBack: true }, '');
    else history.back();  // its popstate finds no entry of ours and does nothing
  };
  window.addEventListener('popstate', () => {
    if (!backEntry) return;
    backEntry = false;
    if (ready) Module._soz_key(backKey, 0);
  });

  window.addEventListener('focus', () => ready && Module._soz_focus(1));
  window.addEventListener('blur', () => ready && Module._soz_focus(0));
  document.addEventListener('visibilitychange', () => {
    if (ready) Module._soz_focus(document.visibilityState === 'visible' ? 1 : 0);
  });
  window.addEventListener('resize', resize);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', resize);
  if (document.fonts) document.fonts.addEventListener('loadingdone', () => ready && Module._soz_wake());

  // The system's reduced-motion setting, followed while the page is open.
  const reducedMotion = window.matchMedia('(prefers-reduced-motion: reduce)');
  const followReducedMotion = () => ready && Module._soz_reduced_motion(reducedMotion.matches ? 1 : 0);
  reducedMotion.addEventListener('change', followReducedMotion);

  const seed = new URLSearchParams(location.search).get('seed');
  window.Module = {
    canvas,
    arguments: seed && /^[0-9]+$/.test(seed) ? ['--seed', seed] : [],
    // After main(): the game exists and takes the canvas size before its first frame, and
    // whether the page has focus, which later focus events only change.
    postRun: [() => {
      ready = true;
      resize();
      followReducedMotion();
      Module._soz_focus(document.hasFocus() ? 1 : 0);
    }],
  };
  resize();
  // The canvas makes its pixel store on its first drawing, a large one at a phone's resolution:
  // made now, in a task of its own while the game's files are still on their way, rather than
  // inside the game's first frame; never over a frame of the game. The colour is the bars'.
  setTimeout(() => {
    if (ready) return;
    window.soz.ctx.fillStyle = '#1c182c';
    window.soz.ctx.fillRect(0, 0, canvas.width, canvas.height);
  }, 0);

  // Calls `then` once the game has drawn its first frame (which it marks) and the page has
  // been painted at least once: the game may draw before the browser's first paint.
  function afterFirstFrame(then) {
    const waiting = new Set(['soz-first-frame']);
    const paints = PerformanceObserver.supportedEntryTypes.includes('paint');
    if (paints) waiting.add('first-contentful-paint');
    const observer = new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) waiting.delete(entry.name);
      if (waiting.size) return;
      observer.disconnect();
      then();
    });
    observer.observe({ type: 'mark', buffered: true });
    if (paints) observer.observe({ type: 'paint', buffered: true });
  }

  // The splash shows the title until the game's first frame is on the canvas under it. The
  // whole fonts, which the title screen does not need, come after it (a character the title's
  // own fonts lack).
  const splash = document.getElementById('splash');
  afterFirstFrame(() => {
    splash.remove();
    if (document.fonts) for (const weight of [400, 700]) document.fonts.load(`${weight} 16px "DejaVu Sans"`, '\uFFFD');
  });

  // The offline copy is downloaded once the game is on screen, not while the game's own files
  // are still on their way.
  if ('serviceWorker' in navigator) {
    // Refused where site data is blocked: the game then plays, but not offline.
    afterFirstFrame(() => navigator.serviceWorker.register('sw.js').catch(() => {}));
  }
})();
