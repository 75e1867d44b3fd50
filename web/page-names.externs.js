/**
 * @fileoverview The property names game.js shares with what is not compiled with it: the page
 * (index.html), the tests and tools that read the page, and the saved files' records. game.js goes
 * through the JavaScript optimiser's advanced mode, which renames every property it compiles; the
 * names declared here keep theirs. A name used across that border and missing here breaks only in
 * the optimised build, so add it here with its use.
 * @externs
 */

/** @type {?} */
var ChowlinePageNames;

// The page's Module: set by index.html and read by the game, or set by the game and read by the
// page and the tests.
ChowlinePageNames.preRun;
ChowlinePageNames.onFirstFrame;
ChowlinePageNames.onFatal;
ChowlinePageNames.onSaved;
ChowlinePageNames.chowlineEnv;
ChowlinePageNames.chowlineOptions;
ChowlinePageNames.chowlineData;
ChowlinePageNames.firstFrameMs;
ChowlinePageNames.pauseMainLoop;
ChowlinePageNames.chowlineState;
ChowlinePageNames.chowlineSaves;
ChowlinePageNames.chowlineStorage;
ChowlinePageNames.chowlineTab;
ChowlinePageNames.chowlineReplay;
ChowlinePageNames.chowlineSaveReplay;
ChowlinePageNames.chowlinePersist;
ChowlinePageNames.chowlineWentToBackground;
ChowlinePageNames.FS;
// What the tests ask of the in-memory file system.
ChowlinePageNames.analyzePath;
ChowlinePageNames.exists;

// The game's functions the JavaScript calls on Module.
ChowlinePageNames._chowline_state;
ChowlinePageNames._chowline_replay;
ChowlinePageNames._chowline_fetch_done;
ChowlinePageNames._chowline_page_hide;

// What the page shows the tests of its saved files and its tab (web_storage.js, web_tabs.js).
ChowlinePageNames.notices;
ChowlinePageNames.kind;
ChowlinePageNames.text;
ChowlinePageNames.damaged;
ChowlinePageNames.saves;
ChowlinePageNames.failures;
ChowlinePageNames.full;
ChowlinePageNames.rebuilt;
ChowlinePageNames.state;

// The saved files' records: IndexedDB's {timestamp, mode, contents}, the closing copies in
// localStorage {stamp, data, gone}, and the records kept of a damaged store.
ChowlinePageNames.timestamp;
ChowlinePageNames.mode;
ChowlinePageNames.contents;
ChowlinePageNames.stamp;
ChowlinePageNames.data;
ChowlinePageNames.gone;
ChowlinePageNames.when;
ChowlinePageNames.why;
ChowlinePageNames.database;
ChowlinePageNames.key;
ChowlinePageNames.value;

// Web Locks, newer than the optimiser's own list of browser names.
ChowlinePageNames.locks;
ChowlinePageNames.request;
ChowlinePageNames.steal;
ChowlinePageNames.ifAvailable;
