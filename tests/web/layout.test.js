// The interface on real phone and tablet sizes: loaded upright or sideways, turned, with notch insets
// put on and taken off while it runs. Each time, every button and text the player sees is inside the
// safe area, none overlaps another, and no button is under 44 CSS pixels. A phone held sideways
// shows the card asking to turn it upright, with the game paused and still under it; a tablet plays
// on sideways.
'use strict';
const assert = require('node:assert/strict');
const { test } = require('node:test');
const s = require('./support.js');

let server;
let browser;
s.serveBuild((started) => ({ server, browser } = started));

const MOBILE_UA = 'Mozilla/5.0 (Linux; Android 14; Phone) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120 Mobile Safari/537.36';
// CSS pixels upright, and device pixels per CSS pixel.
const DEVICES = [
  { name: 'iPhone SE', width: 375, height: 667, ratio: 2 },
  { name: 'iPhone 13', width: 390, height: 844, ratio: 3 },
  { name: 'Pixel 7', width: 412, height: 915, ratio: 2.625 },
  { name: 'Galaxy S9+', width: 412, height: 846, ratio: 3.5 },
  { name: 'iPad Mini', width: 768, height: 1024, ratio: 2, tablet: true },
];
// A notched phone's insets in CSS pixels: upright, and turned (the notch on a side).
const NOTCH = { upright: { top: 47, bottom: 34, left: 0, right: 0 }, sideways: { top: 0, bottom: 21, left: 47, right: 47 } };
const NONE = { top: 0, bottom: 0, left: 0, right: 0 };
const MIN_BUTTON_CSS = 44;

// The state once the interface has stood still for a second (panels wait, then slide) and `ready`
// holds.
async function settled(page, ready, what) {
  let last = null, since = Date.now();
  return s.waitForState(page, (st) => {
    const key = JSON.stringify([st.ui, st.card, st.screen, st.safe, st.state]);
    if (key !== last) {
      last = key;
      since = Date.now();
    }
    return ready(st) && Date.now() - since >= 1000;
  }, what, 40000);
}

function overlap(a, b) {
  const w = Math.min(a[0] + a[2], b[0] + b[2]) - Math.max(a[0], b[0]);
  const h = Math.min(a[1] + a[3], b[1] + b[3]) - Math.max(a[1], b[1]);
  return w > 0.5 && h > 0.5 ? [w, h] : null;
}

// Every element inside the safe area, no two overlapping, every button large enough to press.
function checkLayout(st, ratio, where) {
  const ui = st.ui || [];
  assert.ok(ui.length > 0, `${where}: nothing on the screen`);
  const [sx, sy, sw, sh] = st.safe;
  const problems = [];
  for (const e of ui) {
    const [x, y, w, h] = e.rect;
    if (x < sx - 1 || y < sy - 1 || x + w > sx + sw + 1 || y + h > sy + sh + 1)
      problems.push(`${e.kind} ${e.name} [${e.rect.map(Math.round)}] leaves the safe area [${st.safe.map(Math.round)}]`);
    if (e.kind === 'button' && Math.min(w, h) / ratio < MIN_BUTTON_CSS)
      problems.push(`button ${e.name} is ${(w / ratio).toFixed(1)} x ${(h / ratio).toFixed(1)} CSS px`);
  }
  for (let i = 0; i < ui.length; i++)
    for (let j = i + 1; j < ui.length; j++) {
      const o = overlap(ui[i].rect, ui[j].rect);
      if (o) problems.push(`${ui[i].name} and ${ui[j].name} overlap by ${o.map((v) => v.toFixed(1)).join(' x ')} px`);
    }
  assert.deepEqual(problems, [], `${where}: ${JSON.stringify(st.screen)}`);
}

function cssCentre(st, name, ratio) {
  const r = st.buttons[name];
  assert.ok(r, `no button ${name}; buttons: ${Object.keys(st.buttons)}`);
  return { x: (r[0] + r[2] / 2) / ratio, y: (st.screen[1] - (r[1] + r[3] / 2)) / ratio };
}

async function expectCard(page, ratio, where) {
  const st = await settled(page, (x) => x.card === true, `${where}: the card`);
  checkLayout(st, ratio, `${where}, the card`);
  const texts = st.ui.filter((e) => e.kind === 'text').map((e) => e.name);
  assert.ok(texts.includes('Title'), `${where}: the card says what to do: ${texts}`);
  // Drawn over everything, to the corners (past the notch).
  const shot = await s.screenshotPixels(page);
  for (const [x, y] of [[2, 2], [shot.width - 3, shot.height - 3], [Math.floor(shot.width / 2), 2]]) {
    const [r, g, b] = shot.at(x, y);
    assert.ok(Math.abs(r - 31) < 12 && Math.abs(g - 26) < 12 && Math.abs(b - 51) < 12,
              `${where}: the card's dark ink at (${x}, ${y}), saw ${r} ${g} ${b}`);
  }
  // Paused, and nothing moves.
  const t0 = (await s.gameState(page)).gameTime;
  await page.waitForTimeout(500);
  assert.equal((await s.gameState(page)).gameTime, t0, `${where}: game time went on under the card`);
  return st;
}

for (const device of DEVICES) {
  for (const start of ['upright', 'sideways']) {
    test(`${device.name}, loaded ${start} and turned, with and without a notch: nothing overlaps or leaves the screen`, async () => {
      const drawn = Math.min(device.ratio, 2);  // the page draws at most 2 device pixels per CSS pixel
      const size = (o) => (o === 'upright' ? { width: device.width, height: device.height }
                                           : { width: device.height, height: device.width });
      const context = await browser.newContext({ viewport: size(start), deviceScaleFactor: device.ratio, isMobile: true,
                                                 hasTouch: true, userAgent: MOBILE_UA, serviceWorkers: 'block' });
      const page = await context.newPage();
      const errors = [];
      page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
      page.on('pageerror', (e) => errors.push(String(e)));
      const cdp = await context.newCDPSession(page);
      const insets = (i) => cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: i });
      const turn = async (o, i) => {
        await page.setViewportSize(size(o));
        await insets(i);
      };
      try {
        await insets(NONE);
        await page.goto(server.url);
        await s.waitForFirstFrame(page);
        const other = start === 'upright' ? 'sideways' : 'upright';
        const sidewaysPhone = (o) => o === 'sideways' && !device.tablet;
        const pause = async (where) => {
          const playing = await settled(page, (st) => st.state === 'play' && st.buttons.Pause && !st.card, `${where}: play`);
          checkLayout(playing, drawn, `${where}, play`);
          const at = cssCentre(playing, 'Pause', drawn);
          await page.touchscreen.tap(at.x, at.y);
          const paused = await settled(page, (st) => st.state === 'pause' && st.buttons.Continue, `${where}: the pause menu`);
          checkLayout(paused, drawn, `${where}, pause menu`);
        };

        if (sidewaysPhone(start)) {
          await expectCard(page, drawn, 'loaded sideways');
          await insets(NOTCH.sideways);
          await expectCard(page, drawn, 'loaded sideways, notch');
          await turn(other, NOTCH.upright);
          await pause('turned upright, notch');
          await insets(NONE);
          checkLayout(await settled(page, (st) => st.state === 'pause', 'no notch'), drawn, 'upright, notch gone, pause menu');
        } else {
          await pause(`loaded ${start}`);
          await insets(NOTCH[start]);
          checkLayout(await settled(page, (st) => st.state === 'pause', 'notch'), drawn, `${start}, notch, pause menu`);
          await turn(other, NOTCH[other]);
          if (sidewaysPhone(other)) {
            const card = await expectCard(page, drawn, 'turned sideways, notch');
            assert.equal(card.state, 'pause');
            await insets(NONE);
            await expectCard(page, drawn, 'turned sideways, notch gone');
            await turn(start, NONE);
          }
          const after = await settled(page, (st) => st.state === 'pause' && !st.card, `turned ${other}: the pause menu`);
          checkLayout(after, drawn, `turned ${sidewaysPhone(other) ? 'back' : other}, pause menu`);
          await insets(NONE);
        }
        // Playing on after the turns.
        const now = await settled(page, (st) => st.state === 'pause' && st.buttons.Continue, 'the pause menu');
        const at = cssCentre(now, 'Continue', drawn);
        await page.touchscreen.tap(at.x, at.y);
        await s.waitForState(page, (st) => st.state === 'play', 'play after continue');
        assert.deepEqual(errors, []);
      } finally {
        await context.close();
      }
    });
  }
}
