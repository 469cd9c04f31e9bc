// The page around the game: a portrait 9:16 canvas that fits the viewport in any orientation and
// is drawn at the screen's own pixel density, the command line from ?args=, the program's output
// forwarded to the console, sound unlocked by the first touch, and what the tests read.
'use strict';
(function () {
  var canvas = document.getElementById('canvas');
  var status = document.getElementById('status');
  var bar = status.querySelector('#bar > div');
  var notice = document.getElementById('notice');
  var ASPECT = 9 / 16;

  // Letterboxed: the largest 9:16 box the viewport holds. The game reads the canvas's CSS size
  // and draws at that size times the device pixel ratio, so a phone's screen is sharp.
  function fit() {
    var vv = window.visualViewport;
    var w = vv ? vv.width : window.innerWidth;
    var h = vv ? vv.height : window.innerHeight;
    var cw = Math.min(w, h * ASPECT);
    var ch = cw / ASPECT;
    canvas.style.width = Math.floor(cw) + 'px';
    canvas.style.height = Math.floor(ch) + 'px';
  }
  fit();
  window.addEventListener('resize', fit);
  window.addEventListener('orientationchange', fit);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', fit);

  // No scrolling, pinching or double-tap zoom anywhere on the page.
  ['touchmove', 'gesturestart', 'gesturechange', 'dblclick'].forEach(function (type) {
    document.addEventListener(type, function (e) { e.preventDefault(); }, {passive: false});
  });

  function showNotice(text) {
    notice.textContent = text;
    notice.style.display = 'block';
  }

  // The command line: ?args=--bot%20greedy%20--seed%203
  var args = [];
  var query = new URLSearchParams(window.location.search).get('args');
  if (query) args = query.split(/\s+/).filter(function (a) { return a.length > 0; });

  var page = window.bigbumpPage = {
    args: args, animationFrames: 0, exitCode: null, lines: 0, saveErrors: [],
    gameFrames: function () { return Module._bigbump_frames ? Module._bigbump_frames() : 0; },
  };
  (function count() {
    page.animationFrames++;
    window.requestAnimationFrame(count);
  })();

  // Browsers start sound only after a touch, click or key; the first one starts it.
  function unlockSound() {
    var sdl = window.Module && Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state !== 'running') sdl.audioContext.resume();
  }
  ['touchstart', 'touchend', 'pointerdown', 'keydown'].forEach(function (type) {
    window.addEventListener(type, unlockSound, {capture: true, passive: true});
  });

  window.Module = {
    canvas: canvas,
    arguments: args,
    // Trace lines (--trace -) and the summary go to the console, line by line.
    print: function (text) { page.lines++; console.log(text); },
    printErr: function (text) { console.warn(text); },
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) bar.style.width = (100 * Number(m[1]) / Number(m[2])).toFixed(0) + '%';
    },
    onRuntimeInitialized: function () { status.style.display = 'none'; canvas.focus(); },
    onSaveError: function (message) { page.saveErrors.push(message); showNotice(message); },
    onExit: function (code) { page.exitCode = code; },
    onAbort: function (what) {
      page.exitCode = 'abort';
      showNotice('The game stopped: ' + what);
    },
  };
  window.addEventListener('error', function (e) { showNotice('The game stopped: ' + e.message); });
})();
