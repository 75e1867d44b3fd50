// One game per browser: the tab that plays holds the Web Lock "chowline-game". A tab opened while
// another plays shows a card, "Chowline is open in another tab", with a "Play here" button; the
// button takes the lock from the other tab, which stops saving at once, pauses under the same card,
// and, when its own button is pressed, loads again (so it plays on from the saved progress, never
// from what it held in memory).
var ChowlineTab = (function () {
  'use strict';
  var LOCK = 'chowline-game';
  var TAKE_OVER = 'chowline-take-over';  // sessionStorage: a reload asked to take the game back
  var HANDOVER_MS = 250;                 // lets the other tab hear that it lost the game first
  var status = { state: 'starting' };   // 'playing', 'elsewhere' (card, not started), 'lost' (card, paused)
  var card = null;

  function showCard(onPlayHere) {
    if (!card) {
      card = document.createElement('div');
      card.id = 'tab-card';
      card.setAttribute('role', 'dialog');
      card.style.cssText =
          'position:fixed;inset:0;z-index:30;display:flex;flex-direction:column;align-items:center;' +
          'justify-content:center;gap:28px;padding:2em;box-sizing:border-box;background:#8cc7ed;' +
          'color:#1d3557;font:bold 22px/1.4 "DejaVu Sans",sans-serif;text-align:center;touch-action:manipulation';
      var text = document.createElement('div');
      text.textContent = 'Chowline is open in another tab';
      var button = document.createElement('button');
      button.id = 'play-here';
      button.type = 'button';
      button.textContent = 'Play here';
      button.style.cssText =
          'min-width:180px;min-height:56px;padding:0 28px;border:0;border-radius:28px;background:#1d3557;' +
          'color:#fff;font:bold 22px "DejaVu Sans",sans-serif;cursor:pointer';
      card.appendChild(text);
      card.appendChild(button);
      document.body.appendChild(card);
    }
    card.querySelector('#play-here').onclick = function () {
      card.querySelector('#play-here').disabled = true;
      onPlayHere();
    };
    card.querySelector('#play-here').disabled = false;
    card.style.display = 'flex';
  }
  function hideCard() {
    if (card) card.style.display = 'none';
  }

  // Calls `start` once this tab holds the game; `onLost` when another tab takes it afterwards.
  function claim(start, onLost) {
    if (!navigator.locks || !navigator.locks.request) {
      status.state = 'playing';
      start();
      return;
    }
    var started = false;
    var takeOver = false;
    try {
      takeOver = window.sessionStorage.getItem(TAKE_OVER) === '1';
      window.sessionStorage.removeItem(TAKE_OVER);
    } catch (e) {}
    function request(options) {
      navigator.locks.request(LOCK, options, function (lock) {
        if (!lock) {
          status.state = 'elsewhere';
          showCard(function () { request({ steal: true }); });
          return;
        }
        hideCard();
        status.state = 'playing';
        if (!started) {
          started = true;
          if (options.steal) setTimeout(start, HANDOVER_MS);
          else start();
        }
        return new Promise(function () {});  // held as long as the page lives
      }).catch(function (e) {
        if (!started || status.state === 'lost') return;
        // Taken by another tab (an AbortError).
        status.state = 'lost';
        console.log('Chowline: another tab plays now (' + (e && e.name) + ')');
        onLost();
        showCard(function () {
          try { window.sessionStorage.setItem(TAKE_OVER, '1'); } catch (e2) {}
          location.reload();
        });
      });
    }
    request(takeOver ? { steal: true } : { ifAvailable: true });
  }

  return { claim: claim, status: status };
})();
