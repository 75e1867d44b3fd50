// The game's sound in the browser, straight on Web Audio: one AudioContext, an AudioBuffer per
// synthesised effect and one for the music loop (the game hands over mono 16-bit samples made at the
// context's own rate), a fresh AudioBufferSourceNode for every play, and the loop through a gain node
// at the desktop mixer's music volume.
//
// Browsers keep a page's audio suspended until the user touches, clicks or presses a key, and grant
// it at the end of a gesture (touchend, pointerup, click, a key), not on touchstart: once the context
// exists it is resumed on each of them, on the whole document and before the game's own handlers.
var ChowlineAudio = (function () {
  'use strict';
  var VOICES = 15;          // effects sounding at once; the one started longest ago gives way
  var MUSIC_GAIN = 0.4;     // the desktop mixer plays the loop at 2/5 volume
  var GESTURES = ['touchstart', 'touchend', 'pointerup', 'click', 'keydown'];

  var ctx = null;
  var effects = [];         // AudioBuffer per sound, by the game's sound number
  var music = null;         // the loop's AudioBuffer
  var musicGain = null;
  var musicSource = null;   // the playing loop, or null
  var voices = [];          // the effects' sources still sounding, oldest first
  var silenced = false;     // another tab plays: nothing resumes the audio here again
  var listening = false;

  // A refused resume (no gesture yet) is no error: the next gesture tries again.
  function settle(promise) {
    if (promise && promise.catch) promise.catch(function () {});
  }
  function resume() {
    if (ctx && !silenced && ctx.state != 'running' && ctx.state != 'closed' && !document.hidden) settle(ctx.resume());
  }
  function suspend() {
    if (ctx && ctx.state != 'closed') settle(ctx.suspend());
  }

  // Makes the context; false where the browser has no Web Audio (or refuses a context).
  function open() {
    if (ctx) return true;
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return false;
    try {
      ctx = new Context();
    } catch (e) {
      console.log('Chowline: no audio context (' + e + ')');
      return false;
    }
    musicGain = ctx.createGain();
    musicGain.gain.value = MUSIC_GAIN;
    musicGain.connect(ctx.destination);
    if (!listening) {
      listening = true;
      GESTURES.forEach(function (name) {
        document.addEventListener(name, resume, { capture: true, passive: true });
      });
    }
    return true;
  }

  // Stops every sound and lets the context go.
  function close() {
    if (!ctx) return;
    setMusic(false);
    voices.slice().forEach(stop);
    settle(ctx.close());
    ctx = null;
    effects = [];
    music = null;
    musicGain = null;
  }

  function rate() {
    return ctx ? ctx.sampleRate : 0;
  }

  // An AudioBuffer of 16-bit samples (an Int16Array), or null if the context refuses it.
  function makeBuffer(samples, sampleRate) {
    try {
      var buffer = ctx.createBuffer(1, samples.length, sampleRate);
      var out = buffer.getChannelData(0);
      for (var i = 0; i < samples.length; i++) out[i] = samples[i] / 32768;
      return buffer;
    } catch (e) {
      console.log('Chowline: a sound of ' + samples.length + ' samples at ' + sampleRate + ' Hz was refused (' + e + ')');
      return null;
    }
  }
  function addSound(index, samples, sampleRate) {
    return !!ctx && !!(effects[index] = makeBuffer(samples, sampleRate));
  }
  function addMusic(samples, sampleRate) {
    return !!ctx && !!(music = makeBuffer(samples, sampleRate));
  }

  function stop(source) {
    var at = voices.indexOf(source);
    if (at >= 0) voices.splice(at, 1);
    source.onended = null;
    source.stop();
  }

  function play(index) {
    var buffer = ctx && effects[index];
    if (!buffer) return;
    while (voices.length >= VOICES) stop(voices[0]);
    var source = ctx.createBufferSource();
    source.buffer = buffer;
    source.connect(ctx.destination);
    source.onended = function () {
      var at = voices.indexOf(source);
      if (at >= 0) voices.splice(at, 1);
    };
    voices.push(source);
    source.start();
  }

  // Starts the loop from its top, or stops it; starting it while it plays changes nothing.
  function setMusic(playing) {
    if (!ctx) return;
    if (!playing) {
      if (musicSource) {
        musicSource.stop();
        musicSource = null;
      }
    } else if (!musicSource && music) {
      musicSource = ctx.createBufferSource();
      musicSource.buffer = music;
      musicSource.loop = true;
      musicSource.connect(musicGain);
      musicSource.start();
    }
  }

  // The page is hidden (true) or shown again (false).
  function pause(paused) {
    if (paused) suspend();
    else resume();
  }

  // Another tab took the game: silent from now on, whatever the player touches here.
  function silence() {
    silenced = true;
    suspend();
  }

  // 'running', 'suspended' (also a system's interruption, which a gesture ends), 'closed' or 'none'.
  function state() {
    if (!ctx) return 'none';
    return ctx.state == 'running' || ctx.state == 'closed' ? ctx.state : 'suspended';
  }

  return {
    open: open, close: close, rate: rate, addSound: addSound, addMusic: addMusic, play: play,
    setMusic: setMusic, musicPlaying: function () { return !!musicSource; }, resume: resume,
    pause: pause, silence: silence, state: state
  };
})();
