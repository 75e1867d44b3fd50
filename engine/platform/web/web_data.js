// The browser backend's page-side half, run before the game's main(): the data folder in IndexedDB,
// the page's lifecycle, and settings the page hands the game.
//
// /data is emscripten's IDBFS: read from IndexedDB before main() runs (so the settings, progress and
// analytics queue are there when the game is composed), and written back after any frame in which a
// file under it was written, renamed or deleted.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var root = '/data';
  FS.mkdir(root);
  FS.mount(IDBFS, {}, root);

  // Environment variables the page may pass (the analytics server's address and key).
  if (Module.chowlineEnv) {
    for (var name in Module.chowlineEnv) ENV[name] = String(Module.chowlineEnv[name]);
  }

  var dirty = false;
  var syncing = false;
  var under = function (path) {
    return typeof path == 'string' && (path === root || path.indexOf(root + '/') === 0);
  };
  var track = function (name, pathOf) {
    var original = FS[name];
    FS[name] = function () {
      var result = original.apply(this, arguments);
      if (under(pathOf.apply(null, arguments))) dirty = true;
      return result;
    };
  };
  track('write', function (stream) { return stream && stream.path; });
  track('rename', function (from) { return from; });
  track('unlink', function (path) { return path; });
  track('rmdir', function (path) { return path; });
  track('truncate', function (path) { return path; });
  track('ftruncate', function (fd) { var s = FS.getStream(fd); return s && s.path; });

  // Called at the end of every frame: one write-back at a time; saves made while one runs are
  // written by the next.
  Module.chowlinePersist = function () {
    if (!dirty || syncing) return;
    dirty = false;
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.warn('Chowline: saving to IndexedDB failed: ' + err);
      Module.chowlineSaves = (Module.chowlineSaves || 0) + 1;
      if (Module.onSaved) Module.onSaved(err);
    });
  };

  // pagehide: the tab is closing or being frozen. Counts as going to the background; what waits
  // in the data folder goes to IndexedDB now and the analytics queue goes out by beacon.
  window.addEventListener('pagehide', function () {
    Module.chowlineWentToBackground = true;
    if (Module._chowline_page_hide) Module._chowline_page_hide();
    Module.chowlinePersist();
  });

  addRunDependency('chowline-data');
  FS.syncfs(true, function (err) {
    if (err) console.warn('Chowline: the saved data could not be read from IndexedDB: ' + err);
    removeRunDependency('chowline-data');
  });
});
