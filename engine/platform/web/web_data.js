// The browser backend's page-side half, run before the game's main(): the data folder, the page's
// lifecycle, and settings the page hands the game.
//
// /data is an in-memory folder that web_storage.js fills from IndexedDB before main() runs (so the
// settings, progress and analytics queue are there when the game is composed), once this tab holds
// the game (web_tabs.js: one tab plays at a time). Every file the game writes, renames or deletes
// under it is noted, and written back after the frame in which it changed.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var root = '/data';
  FS.mkdir(root);

  // Environment variables the page may pass (the analytics server's address and key).
  if (Module.chowlineEnv) {
    for (var name in Module.chowlineEnv) ENV[name] = String(Module.chowlineEnv[name]);
  }

  // Changes are noted only once the saved files are in: loading them is not a change.
  var tracking = false;
  var under = function (path) {
    return typeof path == 'string' && (path === root || path.indexOf(root + '/') === 0);
  };
  // Each call is wrapped where it is named (FS.write = ...), not looked up by a string: the
  // optimiser renames the file system's calls, and only a name it sees is renamed alike.
  var track = function (original, pathsOf) {
    return function () {
      var result = original.apply(this, arguments);
      if (tracking) {
        var paths = pathsOf.apply(null, arguments);
        for (var i = 0; i < paths.length; i++)
          if (under(paths[i])) ChowlineStorage.markChanged(paths[i]);
      }
      return result;
    };
  };
  var one = function (path) { return [path]; };
  var streamPath = function (stream) { return [stream && stream.path]; };
  FS.write = track(FS.write, streamPath);
  // A file opened for writing and closed (also one left empty).
  FS.close = track(FS.close, function (stream) { return stream && (stream.flags & 3) ? [stream.path] : []; });
  FS.rename = track(FS.rename, function (from, to) { return [from, to]; });
  FS.unlink = track(FS.unlink, one);
  FS.rmdir = track(FS.rmdir, one);
  FS.mkdir = track(FS.mkdir, one);
  FS.truncate = track(FS.truncate, one);
  FS.ftruncate = track(FS.ftruncate, function (fd) { var s = FS.getStream(fd); return [s && s.path]; });

  // Called at the end of every frame (WebPlatform::EndFrame).
  Module.chowlinePersist = function () {
    ChowlineStorage.persist();
  };
  Module.chowlineStorage = ChowlineStorage.status;
  Module.chowlineTab = ChowlineTab.status;

  // pagehide: the tab is closing or being frozen. Counts as going to the background; the game
  // saves what waits (a switch of the open pause menu), the small files are copied to localStorage
  // at once and the IndexedDB write starts; the analytics queue goes out by beacon.
  window.addEventListener('pagehide', function () {
    Module.chowlineWentToBackground = true;
    if (Module._chowline_page_hide) Module._chowline_page_hide();
    Module.chowlinePersist();
  });

  // Another tab took the game: this one never saves again, pauses as when hidden, then stops
  // drawing and sounding under the card.
  var lost = function () {
    ChowlineStorage.stop();
    Module.chowlineWentToBackground = true;
    requestAnimationFrame(function () {
      requestAnimationFrame(function () {
        if (Module.pauseMainLoop) Module.pauseMainLoop();
        ChowlineAudio.silence();
      });
    });
  };

  addRunDependency('chowline-data');
  ChowlineTab.claim(function () {
    ChowlineStorage.load(root, function () {
      tracking = true;
      removeRunDependency('chowline-data');
    });
  }, lost);
});
