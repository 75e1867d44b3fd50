// The browser's saved files in chromium: damaged records and stores, a tab closed right after a
// level, a full quota, two tabs of the game, and the pause menu's switches when the page goes.
'use strict';
const assert = require('node:assert/strict');
const { test } = require('node:test');
const s = require('./support.js');

let server;
let browser;
s.serveBuild((started) => ({ server, browser } = started));

const text = (t) => Array.from(Buffer.from(t));

// A page of the game's origin that is not the game: storage can be prepared there before the game
// first loads.
async function blankPage(context) {
  const page = await context.newPage();
  await page.goto(server.url + 'manifest.webmanifest');
  return page;
}

// Writes raw records into the database "/data" at `version`; `index` says whether the file store
// gets its timestamp index. A record's `contents` is a byte array, or any other value as it is.
async function seedStore(page, { version = 21, index = true, records }) {
  await page.evaluate(({ version, index, records }) => new Promise((resolve, reject) => {
    const open = indexedDB.open('/data', version);
    open.onupgradeneeded = () => {
      const store = open.result.createObjectStore('FILE_DATA');
      if (index) store.createIndex('timestamp', 'timestamp', { unique: false });
    };
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const tx = open.result.transaction('FILE_DATA', 'readwrite');
      for (const r of records) {
        let value = r.value;
        if (value && Array.isArray(value.contents)) value = { ...value, contents: new Uint8Array(value.contents) };
        if (value && typeof value.timestamp === 'number') value = { ...value, timestamp: new Date(value.timestamp) };
        tx.objectStore('FILE_DATA').put(value, r.key);
      }
      tx.oncomplete = () => { open.result.close(); resolve(); };
      tx.onerror = () => reject(tx.error);
    };
  }), { version, index, records });
}

// Every record of "/data" as { key: contents as text, or a description of what the record is }.
async function storeRecords(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/data');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const d = open.result;
      const out = { version: d.version, hasIndex: false, records: {} };
      if (!d.objectStoreNames.contains('FILE_DATA')) { d.close(); resolve(out); return; }
      const tx = d.transaction('FILE_DATA', 'readonly');
      const store = tx.objectStore('FILE_DATA');
      out.hasIndex = store.indexNames.contains('timestamp');
      const cursor = store.openCursor();
      cursor.onsuccess = () => {
        const c = cursor.result;
        if (!c) return;
        const v = c.value, k = String(c.key);
        if (v && v.contents && v.contents.buffer) out.records[k] = new TextDecoder().decode(v.contents);
        else out.records[k] = v && typeof v === 'object' ? { mode: v.mode, contents: v.contents === undefined ? 'none' : String(v.contents) } : String(v);
        c.continue();
      };
      tx.oncomplete = () => { d.close(); resolve(out); };
    };
  }));
}

// From the moment this runs, every IndexedDB write of the page is cut off before it lands, as when
// the tab goes while the write is under way.
function cutIndexedDbWrites() {
  const original = IDBDatabase.prototype.transaction;
  IDBDatabase.prototype.transaction = function (...args) {
    const tx = original.apply(this, args);
    if (args[1] === 'readwrite') queueMicrotask(() => { try { tx.abort(); } catch {} });
    return tx;
  };
}

async function openSeeded(context, url = server.url) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  await page.goto(url);
  await s.waitForFirstFrame(page);
  return { page, errors };
}

const notices = (page) => page.evaluate(() => window.Module.chowlineStorage.notices);
const saves = (page) => page.evaluate(() => window.Module.chowlineSaves || 0);
async function waitForRecord(page, key, test, what) {
  const start = Date.now();
  let last;
  while (Date.now() - start < 20000) {
    last = (await storeRecords(page)).records[key];
    if (typeof last === 'string' && test(last)) return last;
    await page.waitForTimeout(200);
  }
  throw new Error(`Timed out waiting for ${what}; ${key} holds ${JSON.stringify(last)}`);
}
// Waits until this page has written to IndexedDB since it loaded and its events file is in the
// store. A page left at play writes nothing more until something changes, so the first writes may
// land before the test reaches play: what matters is that they landed.
async function waitForFirstSave(page) {
  await page.waitForFunction(() => (window.Module.chowlineSaves || 0) > 0, null, { timeout: 20000 });
  await waitForRecord(page, '/data/analytics_events.jsonl', () => true, 'the events file in the store');
}

test('damaged records are named once on the page and left in the store; every good file loads and stays', async () => {
  const context = await browser.newContext({ ...s.PHONE, serviceWorkers: 'block' });
  try {
    const prep = await blankPage(context);
    const stamp = Date.now() - 60000;
    await seedStore(prep, { records: [
      { key: '/data', value: { timestamp: stamp, mode: 0o40777 } },
      { key: '/data/prefs.json', value: { timestamp: stamp, mode: 0o100666, contents: text('{"CurrentLevel": 6}\n') } },
      { key: '/data/GameSettings', value: { timestamp: stamp, mode: 0o100666, contents: null } },
      { key: '/data/device_id', value: { timestamp: stamp, mode: 0, contents: text('abc\n') } },
      { key: '/data/analytics.json', value: 42 },
      // A queue file whose folder record is missing.
      { key: '/data/analytics_queue/00000000.jsonl', value: { timestamp: stamp, mode: 0o100666, contents: text('') } },
      { key: '/elsewhere/file', value: { timestamp: stamp, mode: 0o100666, contents: text('not ours') } },
    ] });
    await prep.close();
    const { page, errors } = await openSeeded(context);
    assert.ok(await page.locator('#storage-notice').isVisible(), 'a notice shows on the page');
    const st = await s.waitForState(page, (x) => x.state === 'play', 'play');
    assert.equal(st.level, 6, 'the good progress file loaded beside the damaged records');
    assert.equal(st.music, true, 'the damaged settings record gives the default switches');
    const queued = await page.evaluate(() => window.Module.FS.analyzePath('/data/analytics_queue/00000000.jsonl').exists);
    assert.ok(queued, 'the queue file got its folder');
    await waitForFirstSave(page);
    const told = await notices(page);
    assert.equal(told.length, 1, `one notice: ${JSON.stringify(told)}`);
    assert.match(told[0].text, /could not be read \(GameSettings, analytics\.json, device_id\)/);
    assert.equal(await page.locator('#storage-notice').textContent(), told[0].text);
    const stored = await storeRecords(page);
    assert.equal(JSON.parse(stored.records['/data/prefs.json']).CurrentLevel, 6, 'the progress is not overwritten with level 1');
    assert.deepEqual(stored.records['/data/GameSettings'], { mode: 0o100666, contents: 'null' }, 'a record the page could not read stays');
    assert.equal(stored.records['/data/analytics.json'], '42');
    assert.equal(stored.records['/elsewhere/file'], 'not ours');
    assert.match(stored.records['/data/device_id'], /^[0-9a-f-]{36}\n$/, 'the device id the game made replaced the damaged one');
    assert.ok('/data/analytics_queue/00000000.jsonl' in stored.records);
    assert.ok('/data/analytics_events.jsonl' in stored.records, 'and saving goes on');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

// Cases of a store the page cannot use as it is; each holds the progress of level 4 and garbage.
const BROKEN_STORES = [
  { name: 'a newer version', version: 40, index: true },
  { name: 'a file store without the timestamp index', version: 21, index: false },
];

for (const broken of BROKEN_STORES) {
  test(`a store of ${broken.name} is copied, rebuilt with its good files, said once, and saves after`, async () => {
    const context = await browser.newContext({ ...s.PHONE, serviceWorkers: 'block' });
    try {
      const prep = await blankPage(context);
      const stamp = Date.now() - 60000;
      await seedStore(prep, { version: broken.version, index: broken.index, records: [
        { key: '/data/prefs.json', value: { timestamp: stamp, mode: 0o100666, contents: text('{"CurrentLevel": 4}\n') } },
        { key: '/data/junk', value: 'garbage' },
        { key: 7, value: [1, 2, 3] },
      ] });
      await prep.close();
      const { page, errors } = await openSeeded(context);
      const st = await s.waitForState(page, (x) => x.state === 'play', 'play');
      assert.equal(st.level, 4, 'the progress came through the rebuild');
      await waitForFirstSave(page);
      const told = await notices(page);
      assert.deepEqual(told.map((n) => n.kind), ['damaged', 'rebuilt'], JSON.stringify(told));
      assert.match(told[1].text, /storage was damaged and has been rebuilt \(a copy of what it held is kept\)/);
      const stored = await storeRecords(page);
      assert.equal(stored.version, 21);
      assert.ok(stored.hasIndex, 'the store has its index again');
      assert.equal(JSON.parse(stored.records['/data/prefs.json']).CurrentLevel, 4);
      assert.ok('/data/analytics_events.jsonl' in stored.records, 'the game saves into the new store');
      const copy = await page.evaluate(() => new Promise((resolve) => {
        const open = indexedDB.open('chowline-recovered');
        open.onsuccess = () => {
          const all = open.result.transaction('records').objectStore('records').getAll();
          all.onsuccess = () => resolve(all.result.map((r) => [r.key, r.value && r.value.contents ? 'file' : r.value]));
        };
      }));
      assert.deepEqual(copy.sort(), [[7, [1, 2, 3]], ['/data/junk', 'garbage'], ['/data/prefs.json', 'file']].sort());
      // A second load finds the store sound: nothing more to say.
      await page.reload();
      await s.waitForFirstFrame(page);
      assert.equal((await s.waitForState(page, (x) => x.state === 'play', 'play')).level, 4);
      assert.deepEqual(await notices(page), []);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
}

test('a tab closed right after "level completed" keeps the level, even when IndexedDB never got it', async () => {
  const context = await browser.newContext({ ...s.PHONE, deviceScaleFactor: 1, serviceWorkers: 'block' });
  try {
    // The first page's IndexedDB writes never land: as when the tab closes before they finish.
    const page = await context.newPage();
    await page.addInitScript(cutIndexedDbWrites);
    await page.goto(server.url + '?autoplay=1&seed=3&step=0.0166667');
    await s.waitForFirstFrame(page);
    await s.waitForState(page, (st) => st.level === 1, 'level 2', 240000);
    await page.close();
    const again = await openSeeded(context);
    const st = await s.waitForState(again.page, (x) => x.state === 'play', 'play after the close');
    assert.equal(st.level, 1, 'the completed level was kept');
    await waitForRecord(again.page, '/data/prefs.json', (t) => JSON.parse(t).CurrentLevel === 1, 'level 2 in IndexedDB');
    const copies = await again.page.evaluate(() => Object.keys(localStorage).filter((k) => k.includes('prefs.json')));
    assert.deepEqual(copies, [], 'the closing copy is dropped once IndexedDB holds it');
  } finally {
    await context.close();
  }
});

// Opens the pause menu and taps the music switch until music is `want`; leaves the menu open, or
// closes it again with Esc when `close`.
async function toggleMusic(page, want, close = true) {
  await s.waitForState(page, (x) => x.state === 'play', 'play');
  await page.keyboard.press('Escape');
  await s.waitForState(page, (x) => x.state === 'pause' && x.buttons.Music, 'the menu');
  await page.waitForTimeout(600);  // the menu's slide-in
  const st = await s.gameState(page);
  const m = st.buttons.Music, ratio = st.screen[0] / page.viewportSize().width;
  await page.touchscreen.tap((m[0] + m[2] / 2) / ratio, (st.screen[1] - (m[1] + m[3] / 2)) / ratio);
  await s.waitForState(page, (x) => x.music === want && x.state === 'pause', `music ${want}, the menu open`);
  if (!close) return;
  await page.keyboard.press('Escape');
  await s.waitForState(page, (x) => x.state === 'play', 'play again');
}
const musicOffInOpenMenu = (page) => toggleMusic(page, false, false);

test('a full quota is said once, play goes on, and saving resumes when space returns', async () => {
  const context = await browser.newContext({ ...s.PHONE, serviceWorkers: 'block' });
  try {
    // The override holds for a store first used under it: set before the game's first load.
    const prep = await blankPage(context);
    const cdp = await context.newCDPSession(prep);
    const origin = new URL(server.url).origin;
    await cdp.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: 1 });
    const { page, errors } = await openSeeded(context);
    await s.waitForState(page, (x) => x.state === 'play', 'play');
    await page.waitForFunction(() => window.Module.chowlineStorage.full, null, { timeout: 20000 });
    assert.match(await page.locator('#storage-notice').textContent(), /storage for this game is full/);
    assert.ok(await page.locator('#storage-notice').isVisible());
    // More saves into the full store: the switches, off and on again.
    await toggleMusic(page, false);
    await toggleMusic(page, true);
    await page.waitForFunction(() => window.Module.chowlineStorage.failures >= 3, null, { timeout: 20000 });
    assert.deepEqual((await notices(page)).map((n) => n.kind), ['full'], 'said once');
    const t0 = (await s.gameState(page)).gameTime;
    await page.waitForTimeout(500);
    const playing = await s.gameState(page);
    assert.ok(playing.gameTime > t0 && playing.state === 'play', 'the game plays on');
    assert.deepEqual((await storeRecords(page)).records, {}, 'nothing got in');
    // Room again: the next try saves what waited.
    await toggleMusic(page, false);
    await cdp.send('Storage.overrideQuotaForOrigin', { origin });
    await page.waitForFunction(() => !window.Module.chowlineStorage.full, null, { timeout: 20000 });
    assert.deepEqual((await notices(page)).map((n) => n.kind), ['full', 'resumed']);
    const stored = await storeRecords(page);
    assert.match(stored.records['/data/GameSettings'], /"_isMusicOn": false/, 'the switch that waited is saved');
    assert.ok('/data/prefs.json' in stored.records && '/data/analytics_events.jsonl' in stored.records);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('one tab plays: a second shows the card, "Play here" takes over, the first pauses under the card', async () => {
  const context = await browser.newContext({ ...s.PHONE, serviceWorkers: 'block' });
  try {
    const prep = await blankPage(context);
    await seedStore(prep, { records: [
      { key: '/data/prefs.json', value: { timestamp: Date.now() - 1000, mode: 0o100666, contents: text('{"CurrentLevel": 5}\n') } },
    ] });
    await prep.close();
    const first = await openSeeded(context);
    await s.waitForState(first.page, (x) => x.state === 'play', 'play in the first tab');

    const second = await context.newPage();
    await second.goto(server.url);
    await second.locator('#tab-card').waitFor({ state: 'visible' });
    assert.match(await second.locator('#tab-card').textContent(), /Chowline is open in another tab/);
    await second.waitForTimeout(1000);
    assert.equal(await second.evaluate(() => window.Module.firstFrameMs || 0), 0, 'the second tab does not start the game');
    assert.equal((await s.gameState(first.page)).state, 'play', 'the first plays on');

    await second.locator('#play-here').click();
    await s.waitForFirstFrame(second);
    const took = await s.waitForState(second, (x) => x.state === 'play', 'play in the second tab');
    assert.equal(took.level, 5);
    await first.page.locator('#tab-card').waitFor({ state: 'visible' });
    assert.equal(await first.page.evaluate(() => window.Module.chowlineTab.state), 'lost');
    assert.equal((await s.gameState(first.page)).state, 'pause', 'the first tab paused under the card');
    // The first tab never saves again, the second does.
    const firstSaves = await saves(first.page);
    await waitForFirstSave(second);
    await second.waitForTimeout(500);
    assert.equal(await saves(first.page), firstSaves);

    // And back: the first tab loads again from what was saved and plays; the second gets the card.
    await first.page.locator('#play-here').click();
    await s.waitForFirstFrame(first.page);
    assert.equal((await s.waitForState(first.page, (x) => x.state === 'play', 'play again in the first')).level, 5);
    await second.locator('#tab-card').waitFor({ state: 'visible' });
    assert.deepEqual(first.errors, []);
  } finally {
    await context.close();
  }
});

test('a switch of the open pause menu is kept when the page is hidden, and when it is closed', async () => {
  const hiddenContext = await browser.newContext({ ...s.PHONE, serviceWorkers: 'block' });
  try {
    const { page } = await openSeeded(hiddenContext);
    await musicOffInOpenMenu(page);
    const before = await saves(page);
    await page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await page.waitForFunction((n) => window.Module.chowlineSaves > n, before);
    assert.equal((await s.gameState(page)).state, 'pause', 'the menu is still open');
    assert.match((await storeRecords(page)).records['/data/GameSettings'], /"_isMusicOn": false/);
  } finally {
    await hiddenContext.close();
  }

  const closedContext = await browser.newContext({ ...s.PHONE, serviceWorkers: 'block' });
  try {
    const { page } = await openSeeded(closedContext);
    await musicOffInOpenMenu(page);
    // From here the page's IndexedDB writes never land, as when the tab goes before they finish.
    await page.evaluate(cutIndexedDbWrites);
    await page.close({ runBeforeUnload: true });
    const again = await openSeeded(closedContext);
    assert.equal((await s.waitForState(again.page, (x) => x.state === 'play', 'play')).music, false, 'music stays off');
  } finally {
    await closedContext.close();
  }
});
