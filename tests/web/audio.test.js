// The game's sound on Web Audio (engine/platform/web/web_audio.js): first the page-side layer alone
// over a recording stand-in for the browser's Web Audio (voices, the loop, gestures, no audio at
// all), then the built game in chromium, where the first touch makes the context and the game's
// sounds actually start sources in it.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');
const { test } = require('node:test');
const s = require('./support.js');

const SOURCE = fs.readFileSync(path.join(s.ROOT, 'engine', 'platform', 'web', 'web_audio.js'), 'utf8');

// A stand-in for the browser's Web Audio that records what the layer does with it. `allowed`: whether
// the page may start audio (the browser's autoplay rule), so resume() runs the context.
class FakeSource {
  constructor(ctx) {
    this.ctx = ctx;
    this.buffer = null;
    this.loop = false;
    this.to = null;
    this.started = false;
    this.stopped = false;
  }
  connect(to) { this.to = to; }
  start() {
    assert.ok(!this.started, 'a source starts once');
    this.started = true;
  }
  stop() {
    if (!this.started) throw new Error('InvalidStateError');
    this.stopped = true;
  }
  end() {  // the browser's end of a source that ran out of samples
    if (this.onended) this.onended();
  }
}
class FakeContext {
  constructor(sampleRate = 48000) {
    this.sampleRate = sampleRate;
    this.state = 'suspended';
    this.allowed = false;
    this.destination = { name: 'speakers' };
    this.sources = [];
    this.calls = [];
  }
  createGain() {
    return { gain: { value: 1 }, to: null, connect(to) { this.to = to; } };
  }
  createBuffer(channels, length, rate) {
    if (length < 1 || rate < 3000) throw new Error('NotSupportedError');
    const data = new Float32Array(length);
    return { numberOfChannels: channels, length, sampleRate: rate, getChannelData: () => data };
  }
  createBufferSource() {
    const source = new FakeSource(this);
    this.sources.push(source);
    return source;
  }
  resume() {  // refused with a rejection before the page may start audio, as some browsers do
    this.calls.push('resume');
    if (!this.allowed) return Promise.reject(new Error('NotAllowedError'));
    this.state = 'running';
    return Promise.resolve();
  }
  suspend() {
    this.calls.push('suspend');
    this.state = 'suspended';
    return Promise.resolve();
  }
  close() {
    this.state = 'closed';
    return Promise.resolve();
  }
}

// A fresh copy of the layer in a page of its own: `Context` is the page's AudioContext (or none).
function page(Context) {
  const listeners = [];
  const contexts = [];
  const document = {
    hidden: false,
    addEventListener: (name, fn, options) => listeners.push({ name, fn, options }),
  };
  const window = {};
  if (Context) window.AudioContext = function (...args) { const c = new Context(...args); contexts.push(c); return c; };
  const sandbox = { window, document, console: { log() {} } };
  vm.runInNewContext(SOURCE + '\nthis.ChowlineAudio = ChowlineAudio;', sandbox);
  const gesture = (name) => listeners.filter((l) => l.name === name).forEach((l) => l.fn({ type: name }));
  return { audio: sandbox.ChowlineAudio, document, listeners, contexts, gesture };
}

function opened(Context = FakeContext) {
  const p = page(Context);
  assert.equal(p.audio.open(), true);
  p.ctx = p.contexts[0];
  return p;
}

test('where the browser has no Web Audio or refuses a context the layer stays silent', () => {
  const refusing = function () { throw new Error('NotAllowedError: too many contexts'); };
  for (const [what, Context] of [['no AudioContext', null], ['a refused context', refusing]]) {
    const { audio, listeners } = page(Context);
    assert.equal(audio.open(), false, what);
    assert.equal(audio.state(), 'none', what);
    assert.equal(audio.rate(), 0, what);
    assert.equal(audio.addSound(0, new Int16Array(10), 44100), false, what);
    audio.play(0);
    audio.setMusic(true);
    audio.pause(true);
    audio.silence();
    assert.equal(audio.musicPlaying(), false, what);
    assert.equal(listeners.length, 0, `${what}: no gesture listeners`);
  }
});

test('effects: samples become floats at their rate, every play is a new source, the 16th sound stops the oldest', () => {
  const { audio, ctx } = opened();
  assert.equal(audio.rate(), 48000);
  assert.equal(audio.addSound(2, Int16Array.from([0, 16384, -32768, 32767]), 48000), true);
  assert.equal(audio.addSound(5, new Int16Array(100), 48000), true);
  audio.play(2);
  const first = ctx.sources[0];
  assert.deepEqual(Array.from(first.buffer.getChannelData(0)), [0, 0.5, -1, 32767 / 32768]);
  assert.equal(first.buffer.sampleRate, 48000);
  assert.equal(first.to, ctx.destination, 'effects go to the speakers at full volume');
  assert.ok(first.started && !first.loop);

  audio.play(7);  // a sound the game never loaded
  assert.equal(ctx.sources.length, 1);

  for (let i = 1; i < 15; i++) audio.play(i % 2 ? 5 : 2);
  assert.equal(ctx.sources.filter((x) => x.stopped).length, 0, '15 sounds at once');
  audio.play(5);
  assert.deepEqual(ctx.sources.map((x, i) => [i, x.stopped]).filter(([, stopped]) => stopped), [[0, true]],
                   'the one started longest ago gives way');
  // A sound that ended frees its voice: the next play stops nothing.
  ctx.sources[3].end();
  audio.play(2);
  assert.equal(ctx.sources.filter((x) => x.stopped).length, 1);
  audio.play(2);
  assert.deepEqual(ctx.sources.map((x, i) => [i, x.stopped]).filter(([, stopped]) => stopped), [[0, true], [1, true]]);
});

test('the music loops at 0.4, starts once, and starts again from the top after a stop', () => {
  const { audio, ctx } = opened();
  assert.equal(audio.addMusic(new Int16Array(480), 48000), true);
  assert.equal(audio.musicPlaying(), false);
  audio.setMusic(true);
  audio.setMusic(true);
  assert.equal(ctx.sources.length, 1, 'starting it while it plays changes nothing');
  const [loop] = ctx.sources;
  assert.ok(loop.started && loop.loop);
  assert.equal(loop.to.gain.value, 0.4);
  assert.equal(loop.to.to, ctx.destination);
  assert.equal(audio.musicPlaying(), true);

  audio.setMusic(false);
  assert.ok(loop.stopped);
  assert.equal(audio.musicPlaying(), false);
  audio.setMusic(false);
  audio.setMusic(true);
  assert.equal(ctx.sources.length, 2, 'a new source, which plays from the top');
  assert.equal(ctx.sources[1].to, loop.to, 'through the same gain');
  assert.equal(audio.musicPlaying(), true);

  // Let go: every sound stops and the context closes.
  audio.addSound(0, new Int16Array(10), 48000);
  audio.play(0);
  audio.close();
  assert.ok(ctx.sources.every((x) => x.stopped));
  assert.equal(ctx.state, 'closed');
  assert.equal(audio.state(), 'none');
});

test('the end of any gesture resumes the audio, but not in a hidden page nor once another tab plays', () => {
  const { audio, ctx, listeners, gesture, document } = opened();
  assert.deepEqual(listeners.map((l) => l.name).sort(), ['click', 'keydown', 'pointerup', 'touchend', 'touchstart']);
  for (const l of listeners) assert.deepEqual({ ...l.options }, { capture: true, passive: true }, l.name);
  assert.equal(audio.open(), true, 'opening twice keeps the one context');
  assert.equal(listeners.length, 5, 'and listens once');

  // The browser grants nothing on touchstart, then the touchend lets the audio start.
  gesture('touchstart');
  assert.equal(audio.state(), 'suspended');
  ctx.allowed = true;
  for (const name of ['touchend', 'pointerup', 'click', 'keydown']) {
    ctx.state = 'suspended';
    gesture(name);
    assert.equal(audio.state(), 'running', name);
  }
  const resumes = ctx.calls.length;
  gesture('click');
  assert.equal(ctx.calls.length, resumes, 'a running context is left alone');

  // Hidden: suspended, and gestures (a key on a hidden page) wait for it to show again.
  audio.pause(true);
  assert.equal(audio.state(), 'suspended');
  document.hidden = true;
  gesture('keydown');
  assert.equal(audio.state(), 'suspended');
  document.hidden = false;
  audio.pause(false);
  assert.equal(audio.state(), 'running');

  // A system's interruption reads as suspended and a gesture ends it.
  ctx.state = 'interrupted';
  assert.equal(audio.state(), 'suspended');
  gesture('touchend');
  assert.equal(audio.state(), 'running');

  audio.silence();
  for (const name of ['touchend', 'click']) gesture(name);
  audio.pause(false);
  assert.equal(audio.state(), 'suspended', 'silent for good once another tab took the game');
});

test('a sound the context refuses to hold is reported, not played', () => {
  const { audio, ctx } = opened();
  for (const [samples, rate] of [[new Int16Array(0), 48000], [new Int16Array(10), 100]]) {
    assert.equal(audio.addSound(1, samples, rate), false, `${samples.length} samples at ${rate} Hz`);
    assert.equal(audio.addMusic(samples, rate), false, `${samples.length} samples at ${rate} Hz`);
  }
  audio.play(1);
  audio.setMusic(true);
  assert.equal(ctx.sources.length, 0);
});

// What the game's sources do in the real browser: each start and stop, with the source's buffer,
// its loop flag and the gain it goes through.
function recordSources() {
  window.sources = [];
  const to = new WeakMap();
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target, ...rest) {
    to.set(this, target);
    return connect.call(this, target, ...rest);
  };
  const P = AudioBufferSourceNode.prototype;
  const start = P.start, stop = P.stop;
  P.start = function (...args) {
    const data = this.buffer.getChannelData(0);
    let peak = 0;
    for (let i = 0; i < data.length; i++) peak = Math.max(peak, Math.abs(data[i]));
    const target = to.get(this);
    this.record = { loop: this.loop, seconds: this.buffer.duration, rate: this.buffer.sampleRate,
                    contextRate: this.context.sampleRate, peak, gain: target instanceof GainNode ? target.gain.value : 1,
                    toSpeakers: target === this.context.destination || to.get(target) === this.context.destination,
                    stopped: false };
    window.sources.push(this.record);
    return start.apply(this, args);
  };
  P.stop = function (...args) {
    if (this.record) this.record.stopped = true;
    return stop.apply(this, args);
  };
}

// A page of the game in `browser` that records its sources, at its first frame.
async function openRecorded(browser, server, query = '') {
  return s.openGame(browser, server, s.PHONE, { init: recordSources, query });
}

// Taps a button of the game once it has kept its place for a second (panels slide in).
async function tapButton(page, name) {
  let last = null, since = Date.now();
  const st = await s.waitForState(page, (x) => {
    const key = JSON.stringify(x.buttons[name]);
    if (key !== last) [last, since] = [key, Date.now()];
    return x.buttons[name] && Date.now() - since >= 1000;
  }, `the ${name} button`);
  const r = st.buttons[name], ratio = st.screen[0] / page.viewportSize().width;
  await page.touchscreen.tap((r[0] + r[2] / 2) / ratio, (st.screen[1] - (r[1] + r[3] / 2)) / ratio);
}

const loops = (page) => page.evaluate(() => window.sources.filter((x) => x.loop));

test('in the game the first touch starts the music loop and the game\'s sounds start sources', async () => {
  const server = await s.startServer();
  const browser = await s.launch(['--autoplay-policy=document-user-activation-required']);
  try {
    // The built-in player eats, so bites sound without a steering finger.
    const game = await openRecorded(browser, server, '?autoplay=1&seed=2');
    const { page } = game;
    assert.deepEqual(await page.evaluate(() => window.sources), [], 'no sound before the first touch');
    await page.touchscreen.tap(195, 600);
    await s.waitForState(page, (st) => st.audio === 'running' && st.musicPlaying, 'sound after the first touch');
    await page.waitForFunction(() => window.sources.some((x) => !x.loop), null, { timeout: 30000 });
    const sources = await page.evaluate(() => window.sources);
    const music = sources.filter((x) => x.loop);
    assert.equal(music.length, 1, JSON.stringify(music));
    assert.equal(music[0].rate, music[0].contextRate, 'made at the context\'s rate');
    assert.ok(music[0].seconds > 4 && music[0].peak > 0.1 && music[0].peak <= 1, JSON.stringify(music));
    assert.equal(music[0].gain, Math.fround(0.4), 'at the desktop mixer\'s music volume');
    assert.ok(music[0].toSpeakers && !music[0].stopped);
    const effect = sources.find((x) => !x.loop);
    assert.ok(effect.seconds > 0.01 && effect.seconds < 3 && effect.peak > 0.1 && effect.gain === 1 && effect.toSpeakers,
              JSON.stringify(effect));
    assert.deepEqual(game.errors, []);
    await game.context.close();
  } finally {
    await browser.close();
    await server.close();
  }
});

test('the music switch stops the loop, and switched on again the loop starts from its top', async () => {
  const server = await s.startServer();
  const browser = await s.launch();
  try {
    const game = await openRecorded(browser, server);
    const { page } = game;
    await tapButton(page, 'Pause');
    await s.waitForState(page, (x) => x.state === 'pause' && x.musicPlaying, 'the menu, with music');
    assert.equal((await loops(page)).length, 1);
    await tapButton(page, 'Music');
    await s.waitForState(page, (x) => x.music === false && !x.musicPlaying, 'music off');
    assert.deepEqual((await loops(page)).map((x) => x.stopped), [true], 'the loop stopped');
    await tapButton(page, 'Music');
    await s.waitForState(page, (x) => x.music === true && x.musicPlaying, 'music on');
    assert.deepEqual((await loops(page)).map((x) => x.stopped), [true, false], 'a new loop, from its top');
    assert.deepEqual(game.errors, []);
    await game.context.close();
  } finally {
    await browser.close();
    await server.close();
  }
});

test('a tab that another tab took the game from stays silent, whatever is touched in it', async () => {
  const server = await s.startServer();
  const browser = await s.launch();
  const context = await browser.newContext({ ...s.PHONE, serviceWorkers: 'block' });
  try {
    const first = await context.newPage();
    await first.goto(server.url);
    await s.waitForFirstFrame(first);
    await first.touchscreen.tap(195, 600);
    await s.waitForState(first, (x) => x.audio === 'running' && x.musicPlaying, 'sound in the first tab');

    const second = await context.newPage();
    await second.goto(server.url);
    await second.locator('#play-here').click();
    await s.waitForFirstFrame(second);
    await first.locator('#tab-card').waitFor({ state: 'visible' });
    await s.waitForState(first, (x) => x.audio === 'suspended', 'the first tab silent');
    // A touch on the card (not its button) and a key: the browser would let the audio start again.
    await first.bringToFront();
    await first.touchscreen.tap(195, 200);
    await first.keyboard.press('Shift');
    await first.waitForTimeout(500);
    assert.equal((await s.gameState(first)).audio, 'suspended');
  } finally {
    await context.close();
    await browser.close();
    await server.close();
  }
});
