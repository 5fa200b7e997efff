// The page's side of web/storage_files.cpp: the game's files, kept in memory while the page is
// open and written through to IndexedDB. A write is done only at its transaction's
// `complete`, which the browser reports once the transaction is on disk; localStorage, which
// chromium commits seconds after a write, serves only where IndexedDB is refused, and is read
// once to move the files of an earlier build over. Where the browser keeps no site data at
// all, the files stay in memory.
//
// The tab that plays claims the files: it counts one up in the store, in the transaction that
// reads them, and every write checks in its own transaction that the count is still its own,
// so a tab that another has replaced writes nothing. A claim is told to the site's other tabs
// at once (a BroadcastChannel), and their next write would find it anyway.
//
// Each outcome goes to the game: soz_storage_claimed(request) once a claim has read the files,
// soz_storage_outcome(code) for each write (sozStoreOutcome), from a later task of the page.
mergeInto(LibraryManager.library, {
  // What the game is told about its writes.
  $sozStoreOutcome: { failed: 0, stored: 1, memoryOnly: 2, superseded: 3 },

  // Every name the files are kept under, made from the one name the game passes (the app's
  // and the page's folder) and the app's alone, which builds before the folder used.
  $sozStoreNames: function (name, legacy) {
    return {
      database: name,           // IndexedDB: stores 'files' (path -> bytes) and 'meta'
      claim: 'claim',           // meta: the count of claims
      moved: 'moved',           // meta: the files of localStorage were moved over
      itemPrefix: name + ':',   // localStorage: an item per file, its bytes in base64
      itemClaim: name + '#claim',
      legacyPrefix: legacy + ':',  // the items of every folder's builds before
      channel: name + '#claim', // where a claim is told to the other tabs
    };
  },

  $sozStore__deps: ['$sozStoreOutcome'],
  $sozStore: {
    names: null,
    mode: 'memory',     // 'indexeddb', 'local' or 'memory'
    opening: null,      // a promise of the database, or of null where it is refused
    db: null,
    files: null,        // path -> Uint8Array, or what an item that is not base64 held
    claim: 0,           // this tab's claim; 0 before it claimed
    superseded: false,  // a write found another tab's claim
    saved: false,       // a write has been stored since the page opened
    channel: null,

    // `paths`: the files a stored write holds, named in a performance mark for the page's
    // tests and benchmarks.
    report: function (code, paths) {
      if (code === null) return;
      if (code === sozStoreOutcome.stored) {
        sozStore.saved = true;
        performance.mark('soz-saved', { detail: paths });
      }
      Module._soz_storage_outcome(code);
    },

    // A full store before anything was saved: the game plays on from memory, told once.
    refused: function (error) {
      const full = error && (error.name === 'QuotaExceededError' ||
                             error.name === 'NS_ERROR_DOM_QUOTA_REACHED');
      if (!full || sozStore.saved) return sozStoreOutcome.failed;
      if (sozStore.mode === 'memory') return null;  // told already
      sozStore.mode = 'memory';
      return sozStoreOutcome.memoryOnly;
    },

    openDatabase: function () {
      return new Promise((resolve) => {
        let request;
        try {
          request = indexedDB.open(sozStore.names.database, 1);
        } catch (error) {
          resolve(null);
          return;
        }
        request.onupgradeneeded = () => {
          request.result.createObjectStore('files');
          request.result.createObjectStore('meta');
        };
        request.onsuccess = () => {
          const db = request.result;
          // A later build that changes the stores asks this page to let go.
          db.onversionchange = () => db.close();
          resolve(db);
        };
        request.onerror = () => resolve(null);
      });
    },

    localUsable: function () {
      try {
        localStorage.getItem('');
        return true;
      } catch (error) {
        return false;
      }
    },

    // The files localStorage holds under this folder's name, or, where it holds none of the
    // folder's own, under the name every folder shared before.
    localFiles: function () {
      const own = new Map();
      const shared = new Map();
      const { itemPrefix, legacyPrefix } = sozStore.names;
      for (let i = 0; i < localStorage.length; ++i) {
        const key = localStorage.key(i);
        const files = key === null ? null : key.startsWith(itemPrefix) ? own
          : key.startsWith(legacyPrefix) ? shared : null;
        if (!files) continue;
        const prefix = files === own ? itemPrefix : legacyPrefix;
        files.set(key.slice(prefix.length), sozStore.fromBase64(localStorage.getItem(key)));
      }
      return own.size ? own : shared;
    },

    // The bytes, or the text itself where it is not base64: kept as it is, to be set aside.
    fromBase64: function (text) {
      try {
        return Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
      } catch (error) {
        return text;
      }
    },

    toBase64: function (bytes) {
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) {
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      }
      return btoa(text);
    },

    nextClaim: function (stored) {
      return Number.isSafeInteger(stored) && stored > 0 && stored < Number.MAX_SAFE_INTEGER
        ? stored + 1 : 1;
    },

    // Claims the files and reads them in one transaction; the first claim also moves the
    // files of localStorage over. Calls `done` once the outcome is known.
    claimIndexedDb: function (done) {
      const names = sozStore.names;
      const files = new Map();
      let next = 0;
      let moved = null;  // the localStorage files moved over by this transaction
      let tx;
      try {
        tx = sozStore.db.transaction(['files', 'meta'], 'readwrite', { durability: 'strict' });
      } catch (error) {
        sozStore.loadIndexedDb(error, done);
        return;
      }
      const meta = tx.objectStore('meta');
      const store = tx.objectStore('files');
      meta.get(names.claim).onsuccess = (event) => {
        next = sozStore.nextClaim(event.target.result);
        meta.put(next, names.claim);
      };
      meta.get(names.moved).onsuccess = (event) => {
        if (event.target.result || !sozStore.localUsable()) return;
        moved = sozStore.localFiles();
        moved.forEach((bytes, path) => store.put(bytes, path));
        meta.put(true, names.moved);
      };
      sozStore.readAll(store, files);
      tx.oncomplete = () => {
        if (moved) {
          moved.forEach((bytes, path) => files.set(path, bytes));
          sozStore.forgetLocal(moved);
        }
        sozStore.files = files;
        sozStore.claim = next;
        sozStore.tellClaim(next);
        done(null);
      };
      tx.onabort = () => sozStore.loadIndexedDb(tx.error, done);
    },

    // After a claim that could not be stored: the files are read all the same, and the count
    // is the stored one, which this tab holds until another tab counts it up.
    loadIndexedDb: function (error, done) {
      const files = new Map();
      let stored = 0;
      let tx;
      try {
        tx = sozStore.db.transaction(['files', 'meta'], 'readonly');
      } catch (failure) {
        done(sozStore.refused(error));
        return;
      }
      tx.objectStore('meta').get(sozStore.names.claim).onsuccess = (event) => {
        stored = event.target.result;
      };
      sozStore.readAll(tx.objectStore('files'), files);
      tx.oncomplete = () => {
        sozStore.files = files;
        sozStore.claim = stored;
        done(sozStore.refused(error));
      };
      tx.onabort = () => done(sozStore.refused(error));
    },

    readAll: function (store, files) {
      store.openCursor().onsuccess = (event) => {
        const cursor = event.target.result;
        if (!cursor) return;
        files.set(String(cursor.key), cursor.value);
        cursor.continue();
      };
    },

    // The folder's items moved over go, and with them its claim: a tab of the earlier build
    // finds that it no longer owns the files and stops. The items every folder shared stay
    // for the other folders.
    forgetLocal: function (moved) {
      try {
        for (const path of moved.keys()) localStorage.removeItem(sozStore.names.itemPrefix + path);
        localStorage.removeItem(sozStore.names.itemClaim);
      } catch (error) {
      }
    },

    claimLocal: function (done) {
      const names = sozStore.names;
      let stored = 0;
      try {
        sozStore.files = sozStore.localFiles();
        stored = Number(localStorage.getItem(names.itemClaim) || '0');
        const next = sozStore.nextClaim(stored);
        localStorage.setItem(names.itemClaim, String(next));
        sozStore.claim = next;
      } catch (error) {
        sozStore.claim = stored;
        done(sozStore.refused(error));
        return;
      }
      sozStore.tellClaim(sozStore.claim);
      done(null);
    },

    tellClaim: function (claim) {
      if (sozStore.channel) sozStore.channel.postMessage(claim);
    },

    // Writes `puts` (path -> bytes) and removes `removes` in one transaction, as long as this
    // tab's claim is the stored one.
    persist: function (puts, removes) {
      if (sozStore.mode === 'indexeddb') {
        sozStore.persistIndexedDb(puts, removes);
      } else if (sozStore.mode === 'local') {
        sozStore.persistLocal(puts, removes);
      }
    },

    persistIndexedDb: function (puts, removes) {
      let foreign = false;
      let tx;
      try {
        tx = sozStore.db.transaction(['files', 'meta'], 'readwrite', { durability: 'strict' });
      } catch (error) {
        Promise.resolve().then(() => sozStore.report(sozStore.refused(error)));
        return;
      }
      const store = tx.objectStore('files');
      tx.objectStore('meta').get(sozStore.names.claim).onsuccess = (event) => {
        if (event.target.result !== sozStore.claim) {
          foreign = true;
          tx.abort();
          return;
        }
        puts.forEach((bytes, path) => store.put(bytes, path));
        for (const path of removes) store.delete(path);
      };
      tx.oncomplete = () => sozStore.report(sozStoreOutcome.stored, [...puts.keys()]);
      tx.onabort = () => {
        if (foreign) sozStore.superseded = true;
        sozStore.report(foreign ? sozStoreOutcome.superseded : sozStore.refused(tx.error));
      };
    },

    persistLocal: function (puts, removes) {
      const names = sozStore.names;
      let code = sozStoreOutcome.stored;
      try {
        if (Number(localStorage.getItem(names.itemClaim) || '0') !== sozStore.claim) {
          sozStore.superseded = true;
          code = sozStoreOutcome.superseded;
        } else {
          puts.forEach((bytes, path) => {
            localStorage.setItem(names.itemPrefix + path, bytes instanceof Uint8Array
              ? sozStore.toBase64(bytes) : String(bytes));
          });
          for (const path of removes) localStorage.removeItem(names.itemPrefix + path);
        }
      } catch (error) {
        code = sozStore.refused(error);
      }
      Promise.resolve().then(() => sozStore.report(code, [...puts.keys()]));
    },
  },

  // Opens the store where the files are kept; the game claims them once it may play.
  soz_store_open__deps: ['$sozStore', '$sozStoreNames'],
  soz_store_open: function (name, legacy) {
    sozStore.names = sozStoreNames(UTF8ToString(name), UTF8ToString(legacy));
    sozStore.files = new Map();
    sozStore.opening = sozStore.openDatabase().then((db) => {
      sozStore.db = db;
      sozStore.mode = db ? 'indexeddb' : sozStore.localUsable() ? 'local' : 'memory';
      if (sozStore.mode === 'memory') {
        Module._soz_storage_outcome(sozStoreOutcome.memoryOnly);
        return;
      }
      if (typeof BroadcastChannel === 'undefined') return;
      sozStore.channel = new BroadcastChannel(sozStore.names.channel);
      // A claim counted after this tab's own.
      sozStore.channel.onmessage = (event) => {
        if (!(event.data > sozStore.claim) || sozStore.superseded) return;
        sozStore.superseded = true;
        Module._soz_storage_outcome(sozStoreOutcome.superseded);
      };
    });
  },

  // Reads the files afresh and makes this tab the one that writes them; in memory only,
  // the files stay as they are. Calls soz_storage_claimed(request) when done.
  soz_store_claim__deps: ['$sozStore'],
  soz_store_claim: function (request) {
    sozStore.opening.then(() => {
      const done = (code) => {
        sozStore.report(code);
        sozStore.superseded = false;
        Module._soz_storage_claimed(request);
      };
      if (sozStore.mode === 'indexeddb') sozStore.claimIndexedDb(done);
      else if (sozStore.mode === 'local') sozStore.claimLocal(done);
      else done(null);
    });
  },

  // A file's length in bytes: -1 when there is none, -2 when it cannot be read.
  soz_store_length__deps: ['$sozStore'],
  soz_store_length: function (path) {
    const files = sozStore.files;
    const key = UTF8ToString(path);
    if (!files.has(key)) return -1;
    const bytes = files.get(key);
    return bytes instanceof Uint8Array ? bytes.length : -2;
  },

  soz_store_copy__deps: ['$sozStore'],
  soz_store_copy: function (path, out) {
    const bytes = sozStore.files.get(UTF8ToString(path));
    if (bytes instanceof Uint8Array) HEAPU8.set(bytes, out);
  },

  // 0 when another tab owns the files: nothing changes. The outcome follows as
  // soz_storage_outcome, except in memory only.
  soz_store_write__deps: ['$sozStore'],
  soz_store_write: function (path, data, size) {
    if (sozStore.superseded) return 0;
    const key = UTF8ToString(path);
    const bytes = HEAPU8.slice(data, data + size);
    sozStore.files.set(key, bytes);
    sozStore.persist(new Map([[key, bytes]]), []);
    return 1;
  },

  // 0 when another tab owns the files or there is no file `from`.
  soz_store_move__deps: ['$sozStore'],
  soz_store_move: function (from, to) {
    const source = UTF8ToString(from);
    const target = UTF8ToString(to);
    const files = sozStore.files;
    if (sozStore.superseded || !files.has(source)) return 0;
    const bytes = files.get(source);
    files.delete(source);
    files.set(target, bytes);
    sozStore.persist(new Map([[target, bytes]]), [source]);
    return 1;
  },
});
