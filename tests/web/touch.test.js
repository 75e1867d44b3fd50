// Touch as a player's finger meets it: sound starts with the first touch under a phone's autoplay
// policy (the end of the touch is what grants it), and round buttons take presses over the whole
// disc they draw, not beyond it.
'use strict';
const assert = require('node:assert/strict');
const { test } = require('node:test');
const s = require('./support.js');

let server;
s.serveBuild((started) => ({ server } = started), { withBrowser: false });

// The state once it has stood still for a second and `ready` holds.
async function settled(page, ready, what) {
  let last = null, since = Date.now();
  return s.waitForState(page, (st) => {
    const key = JSON.stringify([st.buttons, st.state]);
    if (key !== last) {
      last = key;
      since = Date.now();
    }
    return ready(st) && Date.now() - since >= 1000;
  }, what);
}

// The centre and radius of a round button's press area, in CSS pixels.
function disc(st, name, ratio) {
  const r = st.buttons[name];
  assert.ok(r, `no button ${name}; buttons: ${Object.keys(st.buttons)}`);
  assert.ok(Math.abs(r[2] - r[3]) < 1, `${name} is not round: ${r}`);
  return { x: (r[0] + r[2] / 2) / ratio, y: (st.screen[1] - (r[1] + r[3] / 2)) / ratio, radius: r[2] / 2 / ratio };
}

test('sound starts at the end of the first touch under an autoplay policy that wants a gesture', async () => {
  // Chromium holds Web Audio back under this policy (a phone's), not under user-gesture-required,
  // which it applies to media elements only.
  const browser = await s.launch(['--autoplay-policy=document-user-activation-required']);
  try {
    const context = await browser.newContext({ ...s.PHONE, serviceWorkers: 'block' });
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    // Read through the protocol without a gesture: page.evaluate would count as one.
    const state = async () => {
      const { result } = await cdp.send('Runtime.evaluate', {
        expression: 'window.Module && Module.chowlineState && Module.firstFrameMs > 0 ? Module.chowlineState() : "{}"',
        returnByValue: true, userGesture: false });
      return JSON.parse(result.value);
    };
    const waitFor = async (test, what, timeout = 30000) => {
      const start = Date.now();
      let st;
      while (Date.now() - start < timeout) {
        st = await state();
        if (test(st)) return st;
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
      throw new Error(`timed out waiting for ${what}; last ${JSON.stringify(st)}`);
    };
    await page.goto(server.url);
    const first = await waitFor((st) => st.audio !== undefined, 'the first frame');
    assert.equal(first.audio, 'none', 'no sound before any gesture (the audio is made on the first touch)');

    // A finger on the field, away from the buttons: down, a pause, up.
    const finger = [{ x: 195, y: 560, id: 1, radiusX: 1, radiusY: 1, force: 1 }];
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: finger });
    await page.waitForTimeout(400);
    assert.equal((await state()).audio, 'suspended', 'the browser grants nothing on touchstart');
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await waitFor((st) => st.audio === 'running', 'sound after the first touch', 3000);
    await context.close();
  } finally {
    await browser.close();
  }
});

test('the pause button and the menu switches take presses over their whole disc and not past it', async () => {
  const browser = await s.launch();
  const game = await s.openGame(browser, server);
  try {
    const { page } = game;
    const ratio = Math.min(s.PHONE.deviceScaleFactor, 2);  // the page draws at most 2 device pixels per CSS pixel
    const playing = await settled(page, (st) => st.state === 'play' && st.buttons.Pause, 'play');
    const pause = disc(playing, 'Pause', ratio);
    assert.ok(pause.radius * 2 >= 44, `the pause disc is ${pause.radius * 2} CSS px`);

    // The corner of the disc's square lies outside the disc: nothing happens.
    const corner = pause.radius * 0.92;
    await page.touchscreen.tap(pause.x - corner, pause.y + corner);
    await page.waitForTimeout(800);
    assert.equal((await s.gameState(page)).state, 'play', 'a tap off the disc paused');

    // On the ring, well outside the icon: the menu opens.
    await page.touchscreen.tap(pause.x - pause.radius * 0.85, pause.y);
    const paused = await settled(page, (st) => st.state === 'pause' && st.buttons.Music, 'the menu');

    const music = disc(paused, 'Music', ratio);
    assert.equal(paused.music, true);
    await page.touchscreen.tap(music.x, music.y + music.radius * 0.85);  // near the plate's bottom edge
    await s.waitForState(page, (st) => st.music === false, 'music off from the plate\'s edge');
    assert.deepEqual(game.errors, []);
  } finally {
    await game.context.close();
    await browser.close();
  }
});
