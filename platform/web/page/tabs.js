// One tab plays at a time. The tab that plays holds a Web Lock named after the game; another
// tab shows that the game is open elsewhere, with a control that takes it over (the lock
// stolen from the tab that played, which then stops and shows the same notice). A waiting tab
// never takes the game by itself, so the playing tab keeps it through a reload. The game
// reads its files afresh whenever it starts, so a tab that takes over plays on from the other
// tab's last save.
//
// Where the browser grants no Web Locks (no API, or site data blocked), the newest tab plays:
// its claim on the stored files reaches the other tabs and stops them (web/storage_files.js),
// and the game refuses to write from a tab whose claim is no longer the stored one.
'use strict';

(function () {
  let game = null;       // from the game: lock, openElsewhere, playHere
  let lockable = !!(navigator.locks && navigator.locks.request);
  let playing = false;
  let requests = 0;
  let holder = 0;        // the request whose lock this tab holds
  // Until the game first plays here, the page's own colour shows instead of a blank canvas.
  const screen = document.getElementById('screen');
  let played = false;

  function play() {
    window.soz.notice.hide('elsewhere');
    if (playing) return;
    playing = true;
    played = true;
    screen.style.visibility = '';
    Module._soz_start();
  }

  function elsewhere() {
    if (playing) {
      playing = false;
      Module._soz_stop();
    }
    if (!played) screen.style.visibility = 'hidden';
    window.soz.notice.show('elsewhere', game.openElsewhere,
                          { action: { label: game.playHere, run: takeOver } });
  }

  function takeOver() {
    if (lockable) request({ steal: true }); else play();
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
    }).catch(() => {
      if (granted) {
        // Stolen: another tab took the game over (unless this tab itself stole it since).
        if (holder !== id) return;
        holder = 0;
        elsewhere();
      } else {
        // Refused before it was granted: this browser lends no locks to the page.
        lockable = false;
        play();
      }
    });
  }

  window.soz.tabs = {
    // The game asks to play in this tab.
    claim(settings) {
      game = settings;
      if (lockable) request({ ifAvailable: true }); else play();
    },
    // Another tab claimed the stored files.
    superseded() {
      if (playing) elsewhere();
    },
  };
})();
