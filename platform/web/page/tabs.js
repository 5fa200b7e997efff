// One tab plays at a time. The tab that plays holds a Web Lock named after the game; another
// tab shows that the game is open elsewhere, with a control that takes it over (the lock
// stolen from the tab that played, which then stops and shows the same notice), and plays by
// itself once the other tab closes. The game reads its files afresh whenever it starts, so a
// tab that takes over plays on from the other tab's last save.
//
// Where the browser grants no Web Locks (no API, or site data blocked), the newest tab plays:
// its claim on the stored files reaches the other tabs as a storage event and stops them, and
// the game refuses to write from a tab whose claim is no longer the stored one.
'use strict';

(function () {
  let game = null;       // from the game: lock, claimKey, openElsewhere, playHere
  let lockable = !!(navigator.locks && navigator.locks.request);
  let playing = false;
  let requests = 0;
  let holder = 0;        // the request whose lock this tab holds
  let queued = null;     // aborts the request waiting behind the tab that plays
  // Until the game first plays here, the page's own colour shows instead of a blank canvas.
  const screen = document.getElementById('screen');
  let played = false;

  function play() {
    if (queued) queued.abort();
    queued = null;
    window.sozNotice.hide('elsewhere');
    if (playing) return;
    playing = true;
    played = true;
    if (screen) screen.style.visibility = '';
    Module._soz_start();
  }

  function elsewhere() {
    if (playing) {
      playing = false;
      Module._soz_stop();
    }
    if (screen && !played) screen.style.visibility = 'hidden';
    window.sozNotice.show('elsewhere', game.openElsewhere,
                          { action: { label: game.playHere, run: takeOver } });
    if (lockable && !queued) {
      queued = new AbortController();
      request({ signal: queued.signal });
    }
  }

  function takeOver() {
    if (!lockable) {
      play();
      return;
    }
    if (queued) queued.abort();
    queued = null;
    request({ steal: true });
  }

  // A lock request; the lock, once granted, is held until another tab steals it.
  function request(options) {
    const id = ++requests;
    let granted = false;
    navigator.locks.request(game.lock, options, (lock) => {
      if (!lock) {
        elsewhere();
        return undefined;
      }
      granted = true;
      holder = id;
      play();
      return new Promise(() => {});
    }).catch((error) => {
      if (granted) {
        if (holder !== id) return;
        holder = 0;
        elsewhere();
      } else if (error.name !== 'AbortError') {
        lockable = false;
        play();
      }
    });
  }

  window.addEventListener('storage', (event) => {
    if (game && playing && event.key === game.claimKey) elsewhere();
  });

  window.sozTabs = {
    // The game asks to play in this tab.
    claim(settings) {
      game = settings;
      if (lockable) request({ ifAvailable: true }); else play();
    },
    // A write of the game found that another tab claimed the stored files.
    superseded() {
      if (playing) elsewhere();
    },
  };
})();
