// The browser's data folder: files of /data kept in IndexedDB, one record per file or folder (the
// database "/data", version 21, store FILE_DATA with a "timestamp" index; records
// {timestamp: Date, mode, contents}), so the folder saved by earlier builds loads as it was.
//
// - Loading reads every record on its own: a damaged one (no contents, not a file or a folder, a
//   path outside the folder) is reported, left in the store as it is, and the game finds no file
//   there (its own defaults); every other file loads. A file whose folder record is missing gets its
//   folder.
// - A store that cannot be opened as expected (a newer version, no file store, no timestamp index)
//   is rebuilt: what could be read of it is first copied to the database "chowline-recovered", then
//   the store is made again and the good records go back into it.
// - A save writes the files the game changed since the last save, and deletes only files this page
//   loaded or wrote itself: a record it could not read, or one of a newer build, stays.
// - Small files (progress, switches, device id) are also written at once, synchronously, to
//   localStorage at the end of the frame that changed them: a tab closed before IndexedDB finished
//   keeps them there. The next load takes, for each file, the later of the two copies.
// - A full store (quota) or another write failure is said once on the page; the game plays on, the
//   save is tried again every few seconds, and the player is told when saving works again.
// The page calls ChowlineStorage.load(root, done) before main() runs, markChanged(path) from the
// file system's write calls, persist() after every frame, and stop() when another tab takes over.
var ChowlineStorage = (function () {
  'use strict';
  var DB_NAME = '/data', DB_VERSION = 21, STORE = 'FILE_DATA', INDEX = 'timestamp';
  var RECOVERED_DB = 'chowline-recovered';
  var COPY_PREFIX = 'chowline-copy:';  // localStorage key of a file's synchronous copy
  var COPY_MAX_BYTES = 16384;           // larger files (the analytics log) wait for IndexedDB
  var RETRY_MS = 3000;

  var root = '/data';
  var db = null;
  var known = {};      // path -> stamp of the record this page loaded or wrote
  var changed = {};    // paths changed since the last IndexedDB write began
  var toCopy = {};     // paths changed since the last synchronous copy
  var writing = false;
  var stopped = false;
  var failing = null;  // 'full' or 'failed' while writes fail; retried after RETRY_MS
  var failedAt = 0;
  var lastStamp = 0;
  var told = {};
  var status = { notices: [], damaged: [], saves: 0, failures: 0, full: false, rebuilt: false };

  function nextStamp() {
    lastStamp = Math.max(Date.now(), lastStamp + 1);
    return lastStamp;
  }
  function under(path) {
    return typeof path == 'string' && (path === root || path.indexOf(root + '/') === 0);
  }
  function shortName(path) {
    return String(path).indexOf(root + '/') === 0 ? String(path).slice(root.length + 1) : String(path);
  }
  function statOf(path) {
    try { return FS.lstat(path); } catch (e) { return null; }
  }
  function parentOf(path) {
    return path.slice(0, path.lastIndexOf('/')) || '/';
  }

  // A notice over the game, once per kind and page: what happened to the saved game, in the player's
  // words. It does not take touches; it goes after a while or when `clear(kind)` is called.
  var box = null, boxKind = null, boxTimer = 0;
  function tell(kind, text, keep) {
    if (told[kind]) return;
    told[kind] = true;
    status.notices.push({ kind: kind, text: text });
    console.warn('Chowline: ' + text);
    if (typeof document == 'undefined' || !document.body) return;
    if (!box) {
      box = document.createElement('div');
      box.id = 'storage-notice';
      box.setAttribute('role', 'alert');
      box.style.cssText =
          'position:fixed;left:50%;transform:translateX(-50%);top:calc(env(safe-area-inset-top) + 12px);' +
          'max-width:min(90vw,420px);box-sizing:border-box;padding:10px 16px;border-radius:14px;' +
          'background:rgba(29,53,87,0.92);color:#fff;font:bold 15px/1.35 "DejaVu Sans",sans-serif;' +
          'text-align:center;pointer-events:none;z-index:20';
      document.body.appendChild(box);
    }
    box.textContent = text;
    box.style.display = 'block';
    boxKind = kind;
    clearTimeout(boxTimer);
    if (!keep) boxTimer = setTimeout(function () { box.style.display = 'none'; }, 8000);
  }
  function clear(kind) {
    if (box && boxKind === kind) box.style.display = 'none';
  }

  // ---- The synchronous copies in localStorage ----

  function toBase64(bytes) {
    var s = '';
    for (var i = 0; i < bytes.length; i += 0x8000)
      s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(s);
  }
  function fromBase64(text) {
    var s = atob(text), out = new Uint8Array(s.length);
    for (var i = 0; i < s.length; i++) out[i] = s.charCodeAt(i);
    return out;
  }
  function local() {
    try { return window.localStorage || null; } catch (e) { return null; }
  }

  // Writes the copies of the small files changed in this frame. A file too large for a copy drops
  // the older copy it may have, so that the next load never prefers it to IndexedDB's.
  function copyChanged() {
    var ls = local();
    var paths = Object.keys(toCopy);
    toCopy = {};
    if (!ls) return;
    var s = nextStamp();
    paths.forEach(function (path) {
      var st = statOf(path);
      var entry = null;
      if (st && FS.isFile(st.mode) && st.size <= COPY_MAX_BYTES)
        entry = { stamp: s, data: toBase64(FS.readFile(path)) };
      else if (!st && known[path] !== undefined)
        entry = { stamp: s, gone: true };
      try {
        if (entry) ls.setItem(COPY_PREFIX + path, JSON.stringify(entry));
        else ls.removeItem(COPY_PREFIX + path);
      } catch (e) {
        // localStorage full: IndexedDB still gets the file; the copy of it is dropped rather than
        // left older than the file.
        try { ls.removeItem(COPY_PREFIX + path); } catch (e2) {}
      }
    });
  }

  // After loading IndexedDB: a copy later than the record (or standing for a record that could not
  // be read) wins, and is written to IndexedDB by the first save.
  function applyCopies() {
    var ls = local();
    if (!ls) return;
    var keys = [];
    for (var i = 0; i < ls.length; i++) {
      var k = ls.key(i);
      if (k && k.indexOf(COPY_PREFIX) === 0) keys.push(k);
    }
    keys.forEach(function (k) {
      var path = k.slice(COPY_PREFIX.length);
      var entry = null;
      try { entry = JSON.parse(ls.getItem(k)); } catch (e) {}
      if (!under(path) || !entry || typeof entry.stamp != 'number') {
        ls.removeItem(k);
        return;
      }
      if (known[path] !== undefined && known[path] >= entry.stamp) {
        ls.removeItem(k);  // IndexedDB holds this save or a later one
        return;
      }
      try {
        if (entry.gone) {
          if (statOf(path)) FS.unlink(path);
        } else {
          FS.mkdirTree(parentOf(path));
          FS.writeFile(path, fromBase64(entry.data));
        }
        lastStamp = Math.max(lastStamp, entry.stamp);
        changed[path] = true;
        console.log('Chowline: ' + shortName(path) + ' taken from the copy kept when the page last closed');
      } catch (e) {
        console.warn('Chowline: the closing copy of ' + shortName(path) + ' could not be used: ' + e);
      }
    });
  }

  // ---- Reading IndexedDB ----

  // Why a record cannot be a file or folder of the data folder, or null when it can.
  function problemOf(key, value) {
    if (!under(key)) return 'is not in ' + root;
    if (/\/\.\.?(\/|$)|\/\//.test(key.slice(root.length))) return 'is not a plain path';
    if (!value || typeof value != 'object') return 'holds ' + (value === null ? 'null' : typeof value);
    if (typeof value.mode != 'number') return 'has no mode';
    if (FS.isDir(value.mode)) return null;
    if (!FS.isFile(value.mode)) return 'is neither a file nor a folder (mode ' + value.mode + ')';
    var c = value.contents;
    if (!(c instanceof ArrayBuffer) && !ArrayBuffer.isView(c))
      return 'has ' + (c === null ? 'null' : typeof c) + ' contents';
    return null;
  }
  function stampOf(value) {
    var t = value && value.timestamp;
    var ms = t instanceof Date ? t.getTime() : typeof t == 'number' ? t : 0;
    return isFinite(ms) ? ms : 0;
  }
  function bytesOf(c) {
    return c instanceof ArrayBuffer ? new Uint8Array(c) : new Uint8Array(c.buffer, c.byteOffset, c.byteLength);
  }

  // Puts the good records into the folder; reports the others. Returns the paths loaded.
  function applyRecords(records) {
    var loaded = [];
    records.sort(function (a, b) { return String(a.key) < String(b.key) ? -1 : 1; });
    records.forEach(function (r) {
      if (!under(r.key)) {
        // Not a file of the data folder: another program's record in this database. Left alone.
        console.log('Chowline: the record ' + String(r.key) + ' of the saved game\'s store is not one of its files; left as it is');
        return;
      }
      var why = problemOf(r.key, r.value);
      if (!why) {
        try {
          if (FS.isDir(r.value.mode)) {
            FS.mkdirTree(r.key);
          } else {
            FS.mkdirTree(parentOf(r.key));
            FS.writeFile(r.key, bytesOf(r.value.contents));
          }
          known[r.key] = stampOf(r.value);
          lastStamp = Math.max(lastStamp, known[r.key]);
          loaded.push(r.key);
          return;
        } catch (e) {
          why = 'cannot be placed (' + e + ')';
        }
      }
      status.damaged.push(shortName(r.key));
      console.warn('Chowline: the saved record ' + String(r.key) + ' ' + why + '; it is left as it is');
    });
    var files = status.damaged.filter(function (n, i, all) { return all.indexOf(n) === i; });
    if (files.length)
      tell('damaged', 'Part of the saved game could not be read (' + files.join(', ') +
           '): that part starts over. Everything else is as you left it.');
    return loaded;
  }

  function readAll(database, done) {
    var records = [];
    if (!database.objectStoreNames.contains(STORE)) return done(records);
    var tx;
    try { tx = database.transaction(STORE, 'readonly'); } catch (e) { return done(records); }
    var cursor = tx.objectStore(STORE).openCursor();
    cursor.onsuccess = function () {
      var c = cursor.result;
      if (!c) return;
      records.push({ key: c.key, value: c.value });
      c.continue();
    };
    tx.oncomplete = function () { done(records); };
    tx.onabort = function () { done(records); };
  }

  // Opens the store as this page writes it; `done(error, database, problem)`: a problem is a store
  // that opened but lacks what it should hold.
  function openExpected(done) {
    var req;
    try { req = indexedDB.open(DB_NAME, DB_VERSION); } catch (e) { return done(e); }
    req.onupgradeneeded = function () {
      var d = req.result, tx = req.transaction;
      var store = d.objectStoreNames.contains(STORE) ? tx.objectStore(STORE) : d.createObjectStore(STORE);
      if (!store.indexNames.contains(INDEX)) store.createIndex(INDEX, INDEX, { unique: false });
    };
    req.onsuccess = function () {
      var d = req.result, problem = null;
      if (!d.objectStoreNames.contains(STORE)) problem = 'it has no file store';
      else if (!d.transaction(STORE, 'readonly').objectStore(STORE).indexNames.contains(INDEX))
        problem = 'its file store has no timestamp index';
      if (problem) {
        d.close();
        return done(null, null, problem);
      }
      // Another page asks to change or delete the store (a newer build upgrading it): let it, and
      // say that this page saves no more.
      d.onversionchange = function () {
        d.close();
        db = null;
        tell('closed', 'Another page of the game changed its saved files: this page saves no more. ' +
             'Reload it to play on.', true);
      };
      done(null, d);
    };
    req.onerror = function (e) {
      e.preventDefault();
      var err = req.error || new Error('cannot be opened');
      done(null, null, err.name === 'VersionError' ? 'it was written by a newer version' : String(err));
    };
    req.onblocked = function () { console.log('Chowline: waiting for another tab to let go of the saved game'); };
  }

  // Keeps a copy of everything the damaged store held, in its own database. `done(ok)`.
  function keepCopy(records, problem, done) {
    if (!records.length) return done(true);
    var req;
    try { req = indexedDB.open(RECOVERED_DB, 1); } catch (e) { return done(false); }
    req.onupgradeneeded = function () { req.result.createObjectStore('records', { autoIncrement: true }); };
    req.onerror = function (e) { e.preventDefault(); done(false); };
    req.onsuccess = function () {
      var d = req.result, when = new Date().toISOString();
      var tx = d.transaction('records', 'readwrite');
      records.forEach(function (r) {
        tx.objectStore('records').add({ when: when, why: problem, database: DB_NAME, key: r.key, value: r.value });
      });
      tx.oncomplete = function () { d.close(); done(true); };
      tx.onabort = function (e) { if (e) e.preventDefault && e.preventDefault(); d.close(); done(false); };
    };
  }

  // The store could not be used: read what can be read, keep a copy, make it again, put the good
  // records back.
  function rebuild(problem, done) {
    console.warn('Chowline: the saved game\'s store cannot be used (' + problem + '); rebuilding it');
    var req;
    try { req = indexedDB.open(DB_NAME); } catch (e) { return withoutStore(String(e), done); }
    req.onerror = function (e) { e.preventDefault(); afterRead([]); };
    req.onsuccess = function () {
      var d = req.result;
      readAll(d, function (records) {
        d.close();
        afterRead(records);
      });
    };
    function afterRead(records) {
      keepCopy(records, problem, function (kept) {
        if (!kept) {
          // Nothing is deleted without its copy: play on what could be read, saving only the copies.
          applyRecords(records);
          return withoutStore('its copy could not be kept', done);
        }
        var del = indexedDB.deleteDatabase(DB_NAME);
        del.onerror = function (e) { e.preventDefault(); applyRecords(records); withoutStore('it cannot be deleted', done); };
        del.onsuccess = function () {
          openExpected(function (err, d, again) {
            if (!d) {
              applyRecords(records);
              return withoutStore(again || String(err), done);
            }
            db = d;
            status.rebuilt = true;
            applyRecords(records).forEach(function (p) { changed[p] = true; });
            tell('rebuilt', 'The saved game\'s storage was damaged and has been rebuilt' +
                 (records.length ? ' (a copy of what it held is kept)' : '') + '. The game saves normally again.');
            finish(done);
          });
        };
      });
    }
  }

  function withoutStore(why, done) {
    console.warn('Chowline: IndexedDB cannot be used (' + why + '); progress is kept only in a small copy');
    tell('unavailable', 'This browser does not let the game keep its saved files: progress may be lost ' +
         'when the page closes.');
    db = null;
    finish(done);
  }

  function finish(done) {
    applyCopies();
    done();
  }

  function load(mountedAt, done) {
    root = mountedAt;
    var idb = null;
    try { idb = window.indexedDB; } catch (e) {}
    if (!idb) return withoutStore('this browser offers none', done);
    openExpected(function (err, d, problem) {
      if (err) return withoutStore(String(err), done);
      if (!d) return rebuild(problem, done);
      db = d;
      readAll(d, function (records) {
        applyRecords(records);
        finish(done);
      });
    });
  }

  // ---- Saving ----

  function markChanged(path) {
    if (!under(path) || path === root) return;
    changed[path] = true;
    toCopy[path] = true;
    // A folder renamed or removed: everything this page knows under it changed too.
    var st = statOf(path);
    if (!st || FS.isDir(st.mode)) {
      for (var p in known) if (p.indexOf(path + '/') === 0) { changed[p] = true; toCopy[p] = true; }
      if (st) walk(path, function (q) { changed[q] = true; toCopy[q] = true; });
    }
  }
  function walk(dir, visit) {
    var names;
    try { names = FS.readdir(dir); } catch (e) { return; }
    names.forEach(function (n) {
      if (n === '.' || n === '..') return;
      var p = dir + '/' + n, st = statOf(p);
      visit(p);
      if (st && FS.isDir(st.mode)) walk(p, visit);
    });
  }

  function saved(err) {
    status.saves++;
    Module.chowlineSaves = status.saves;
    if (Module.onSaved) Module.onSaved(err);
  }

  // After every frame: the copies at once, then one IndexedDB write at a time.
  function persist() {
    if (stopped) return;
    if (Object.keys(toCopy).length) copyChanged();
    if (!db || writing) return;
    var paths = Object.keys(changed);
    if (!paths.length) return;
    if (failing && Date.now() - failedAt < RETRY_MS) return;
    var s = nextStamp();
    var batch = changed;
    changed = {};
    var done = {};
    var tx;
    try {
      tx = db.transaction(STORE, 'readwrite');
      var store = tx.objectStore(STORE);
      paths.forEach(function (path) {
        var st = statOf(path);
        if (st && FS.isFile(st.mode)) {
          store.put({ timestamp: new Date(s), mode: st.mode, contents: FS.readFile(path) }, path);
          done[path] = s;
        } else if (st && FS.isDir(st.mode)) {
          store.put({ timestamp: new Date(s), mode: st.mode }, path);
          done[path] = s;
        } else if (known[path] !== undefined) {
          store.delete(path);
          done[path] = null;
        }
        // Not there and never this page's: whatever the store holds under that name stays.
      });
    } catch (e) {
      return failed(batch, e);
    }
    writing = true;
    tx.oncomplete = function () {
      writing = false;
      var ls = local();
      for (var path in done) {
        if (done[path] === null) delete known[path];
        else known[path] = done[path];
        // IndexedDB now holds this save: the older copy in localStorage is no longer needed.
        if (ls && !toCopy[path]) {
          try {
            var entry = JSON.parse(ls.getItem(COPY_PREFIX + path) || 'null');
            if (entry && entry.stamp <= s) ls.removeItem(COPY_PREFIX + path);
          } catch (e) {}
        }
      }
      if (failing) {
        console.log('Chowline: saving works again');
        if (failing === 'full') tell('resumed', 'There is room again: the game is saving your progress.');
        else clear('failed');
        failing = null;
        status.full = false;
      }
      saved(null);
    };
    tx.onabort = function (e) {
      if (e && e.preventDefault) e.preventDefault();
      writing = false;
      failed(batch, tx.error || new Error('the write was cut off'));
    };
  }

  function failed(batch, err) {
    for (var p in batch) changed[p] = true;  // tried again later
    status.failures++;
    failedAt = Date.now();
    var full = err && (err.name === 'QuotaExceededError' || /quota/i.test(String(err)));
    failing = full ? 'full' : 'failed';
    status.full = !!full;
    if (full)
      tell('full', 'The browser\'s storage for this game is full: the game cannot save all it should. ' +
           'Free some space and it saves again by itself.');
    else
      tell('failed', 'The game could not save its progress (' + (err && err.name || err) + '). It keeps trying.');
    saved(err);
  }

  // Another tab plays now: this page never writes again.
  function stop() {
    stopped = true;
    if (db) db.close();
    db = null;
  }

  return { load: load, markChanged: markChanged, persist: persist, stop: stop, status: status };
})();
