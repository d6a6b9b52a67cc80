// The saved game in the browser (run before the game's code, in its scope): the stores' files
// live in memory under one folder and are copied to IndexedDB by flush(). IndexedDB keeps them
// as emscripten's IDBFS did (database "<folder>", store FILE_DATA, one entry per full path),
// so a game saved by an earlier build still loads.
//
// Nothing is lost without a word: without IndexedDB, or when it cannot be opened or read, the
// game plays from memory and the menu says progress is not saved; a connection closed under
// the page (its storage cleared) is opened again by the next flush, which writes every file;
// a second tab of the game reads the save but never writes it, so the first tab's progress
// stands. Module.vantleStore.code() tells the game which case it is in.
Module.vantleStore = (function () {
  const STORE = 'FILE_DATA';
  const VERSION = 21;  // IDBFS's, so its databases open without an upgrade
  const CODES = {saving: 0, failing: 1, held: 2, none: 3};
  const RETRY_MS = 5000;
  const CLAIM_MS = 1500;
  let folder = '';
  let state = 'saving';
  let db = null;
  let stored = null;  // path -> look of what IndexedDB holds; null: unknown, write everything
  let lastLook = null;
  let storedLook = null;
  let flushing = false;
  let again = false;
  let retry = 0;

  function setState(next, why) {
    if (next === state) return;
    state = next;
    if (next === 'none') console.warn('Vantle: progress is not saved in this browser: ' + why);
    else if (next === 'held') console.warn('Vantle: another tab holds the save; this one plays it and writes nothing');
    else if (next === 'failing') console.error('Vantle: the game could not be saved in the browser: ' + why);
    else console.log('Vantle: saving in the browser works again');
  }

  function factory() {
    try {
      return typeof indexedDB === 'undefined' ? null : indexedDB;
    } catch (error) {  // some browsers throw on the name where storage is off
      return null;
    }
  }

  function request(asked) {
    return new Promise((done, fail) => {
      asked.onsuccess = () => done(asked.result);
      asked.onerror = (event) => { event.preventDefault(); fail(asked.error); };
    });
  }

  function open() {
    if (db) return Promise.resolve(db);
    const idb = factory();
    if (!idb) return Promise.reject(new Error('this browser has no IndexedDB'));
    let asked;
    try {
      asked = idb.open(folder, VERSION);
    } catch (error) {
      return Promise.reject(error);
    }
    asked.onupgradeneeded = () => {
      const files = asked.result.objectStoreNames.contains(STORE) ? asked.transaction.objectStore(STORE)
                                                                   : asked.result.createObjectStore(STORE);
      if (!files.indexNames.contains('timestamp')) files.createIndex('timestamp', 'timestamp', {unique: false});
    };
    return request(asked).then((opened) => {
      // Closed under the page (its site data cleared) or asked to make way: the next flush
      // opens it again and, not knowing what it still holds, writes every file.
      const lost = () => { if (db === opened) { db = null; stored = null; } };
      opened.onclose = lost;
      opened.onversionchange = () => { lost(); opened.close(); };
      db = opened;
      return opened;
    });
  }

  function names() {
    return FS.readdir(folder).filter((name) => name !== '.' && name !== '..').sort();
  }

  // Sizes and modification times to the millisecond (a second save within the same second
  // would be missed by seconds); the files are few and small.
  function look() {
    let text = '';
    for (const name of names()) {
      const info = FS.stat(folder + '/' + name);
      text += name + ':' + info.size + ':' + info.mtime.getTime() + ';';
    }
    return text;
  }

  function load() {
    return open().then((opened) => new Promise((done, fail) => {
      const read = opened.transaction([STORE], 'readonly');
      const cursor = read.objectStore(STORE).openCursor();
      const looks = {};
      cursor.onsuccess = () => {
        const at = cursor.result;
        if (!at) return;
        const entry = at.value;
        if (entry && entry.contents && FS.isFile(entry.mode) && String(at.key).startsWith(folder + '/')) {
          FS.writeFile(at.key, entry.contents);
          FS.utime(at.key, entry.timestamp, entry.timestamp);
          looks[at.key] = entry.contents.length + ':' + new Date(entry.timestamp).getTime();
        }
        at.continue();
      };
      read.oncomplete = () => done(looks);
      read.onerror = read.onabort = () => fail(read.error || new Error('reading the save was aborted'));
    }));
  }

  // One transaction: the files changed since the last write, and the ones gone deleted; after
  // a lost connection the store is cleared and every file written.
  function write() {
    return open().then((opened) => new Promise((done, fail) => {
      const files = {};
      for (const name of names()) {
        const path = folder + '/' + name;
        const info = FS.stat(path);
        if (FS.isFile(info.mode)) files[path] = {info: info, look: info.size + ':' + info.mtime.getTime()};
      }
      const known = stored;
      const writing = opened.transaction([STORE], 'readwrite');
      const store = writing.objectStore(STORE);
      if (!known) store.clear();
      for (const path in files) {
        if (known && known[path] === files[path].look) continue;
        const info = files[path].info;
        store.put({timestamp: info.mtime, mode: info.mode, contents: FS.readFile(path)}, path);
      }
      if (known) for (const path in known) if (!files[path]) store.delete(path);
      const looks = {};
      for (const path in files) looks[path] = files[path].look;
      writing.oncomplete = () => { stored = looks; done(); };
      writing.onerror = writing.onabort = () => fail(writing.error || new Error('the write was aborted'));
    })).catch((error) => {
      db = null;
      stored = null;
      throw error;
    });
  }

  // One flush at a time; one asked for meanwhile runs after it, so the last write is kept.
  function flush() {
    if (state === 'held' || state === 'none') return;
    if (flushing) { again = true; return; }
    flushing = true;
    const looked = lastLook = look();
    // A first failure may be a connection closed under the page: once more on a new one.
    write().catch(() => write()).then(() => {
      Module.vantleFlushes++;
      storedLook = looked;
      setState('saving');
    }, (error) => {
      setState('failing', error && error.message ? error.message : String(error));
      if (!retry) retry = setTimeout(() => { retry = 0; flush(); }, RETRY_MS);
    }).then(() => {
      flushing = false;
      if (again) { again = false; flush(); }
    });
  }

  // The save is this tab's unless another tab of the game holds it (the Web Locks API, held
  // for the page's life; a BroadcastChannel roll call where there is none). The lock is waited
  // for a moment, as a reload's page may start before the page it replaces has let go.
  function claim() {
    const name = 'vantle-save:' + folder;
    if (navigator.locks && navigator.locks.request && typeof AbortController === 'function') {
      return new Promise((done) => {
        const patience = new AbortController();
        const timer = setTimeout(() => patience.abort(), CLAIM_MS);
        navigator.locks.request(name, {signal: patience.signal}, () => {
          clearTimeout(timer);
          done(true);
          return new Promise(() => {});
        }).catch((error) => done(!(error && error.name === 'AbortError')));
      });
    }
    if (typeof BroadcastChannel !== 'function') return Promise.resolve(true);
    return new Promise((done) => {
      const channel = new BroadcastChannel(name);
      let mine = false;
      let taken = false;
      channel.onmessage = (event) => {
        if (event.data === 'who' && mine) channel.postMessage('held');
        else if (event.data === 'held') taken = true;
      };
      channel.postMessage('who');
      setTimeout(() => { mine = !taken; done(mine); }, 300);
    });
  }

  // Asked once a load: kept storage is not evicted when the device runs short.
  function askToPersist() {
    if (!navigator.storage || !navigator.storage.persist) return;
    navigator.storage.persisted().then((kept) => kept || navigator.storage.persist()).then(
        (kept) => console.log('Vantle: the browser ' + (kept ? 'keeps' : 'may evict') + ' the saved game'),
        () => {});
  }

  return {
    // Reads the save into `dir` (made here), then resolves; it always resolves.
    start(dir) {
      folder = dir;
      FS.mkdir(dir);
      Module.vantleFlushes = 0;
      return claim().then((mine) => load().then((looks) => {
        stored = looks;
        if (!mine) setState('held');
        else askToPersist();
      }, (error) => setState('none', error && error.message ? error.message : String(error))));
    },
    // Flushes when a file changed since the last look; true when it did.
    flushIfChanged() {
      const now = look();
      if (now === lastLook) return false;
      lastLook = now;
      flush();
      return true;
    },
    flush: flush,
    // For the game: saving 0, failing 1, held by another tab 2, no storage 3.
    code() { return CODES[state]; },
    state() { return state; },
    // Whether the files as last looked at are all in IndexedDB (the browser test waits on it).
    saved() { return !flushing && storedLook === lastLook && state === 'saving'; },
  };
})();
Module.vantleSaved = () => Module.vantleStore.saved();
