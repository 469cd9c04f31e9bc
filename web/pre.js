// Runs inside bigbump.js before the program starts.
//
// In a browser page: the save data (prefs, the analytics queue, the anonymous id) lives in the
// browser's storage. The folder /data is read back from it before the program starts, and every
// change under it is written back right after the frame that made it; a write that cannot be
// stored is reported on the page and in the console, and is tried again with the next change.
//
// Under Node (scripts/web.sh node): the host's folders are the program's, so --profile, --trace
// and --input name host paths as the desktop build's do; the content stays the packaged /content.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  if (ENVIRONMENT_IS_NODE) {
    var fs = require('fs');
    // The packaged content stays the package's.
    var keep = {content: true, dev: true, proc: true, sys: true};
    fs.readdirSync('/').forEach(function (name) {
      if (keep[name]) return;
      var host = '/' + name;
      var st;
      try { st = fs.statSync(host); } catch (e) { return; }
      if (!st.isDirectory()) return;
      try { FS.mkdir(host); } catch (e) { /* there already */ }
      FS.mount(NODEFS, {root: host}, host);
    });
    FS.chdir(process.cwd());
    // Node has no sound: a silent device that takes the mixer's output, as the desktop's dummy
    // driver does in headless runs, so the game opens its mixer the same way.
    var silent = {
      sampleRate: 44100, state: 'running', destination: {},
      resume: function () { return Promise.resolve(); }, close: function () {},
      createScriptProcessor: function () { return {connect: function () {}, disconnect: function () {}}; },
    };
    if (typeof globalThis.AudioContext === 'undefined') globalThis.AudioContext = function () { return silent; };
    // SDL looks for a microphone there too; Node has none.
    if (typeof globalThis.navigator === 'undefined') globalThis.navigator = {};
    Module['SDL2'] = Module['SDL2'] || {};
    Module['SDL2'].audioContext = silent;
    ['HOME', 'XDG_DATA_HOME'].forEach(function (k) { if (process.env[k]) ENV[k] = process.env[k]; });
    return;
  }
  var root = '/data';
  FS.mkdir(root);
  FS.mount(IDBFS, {}, root);
  ENV['XDG_DATA_HOME'] = root;
  var saves = Module['saves'] = {synced: 0, failed: 0, pending: false, busy: false, lastError: ''};
  function report(message) {
    console.error('bigbump: ' + message);
    if (Module['onSaveError']) Module['onSaveError'](message);
  }
  function sync() {
    if (saves.busy) { saves.pending = true; return; }
    saves.busy = true;
    saves.pending = false;
    FS.syncfs(false, function (err) {
      saves.busy = false;
      if (err) {
        saves.failed++;
        saves.lastError = String(err && (err.message || err.errno || err));
        report('the save data could not be stored in the browser (' + saves.lastError +
               '); it is kept for now and stored again with the next change');
      } else {
        saves.synced++;
        if (Module['onSaved']) Module['onSaved'](saves.synced);
      }
      if (saves.pending) sync();
    });
  }
  function changed(path) {
    if (typeof path !== 'string' || path.indexOf(root + '/') !== 0) return;
    if (saves.scheduled) return;
    // After the frame that wrote it: one store for all the frame's writes.
    saves.scheduled = true;
    setTimeout(function () { saves.scheduled = false; sync(); }, 0);
  }
  Module['syncSaves'] = sync;
  addRunDependency('bigbump-saves');
  FS.syncfs(true, function (err) {
    if (err) report('the save data could not be read from the browser (' + err + '); this run starts afresh');
    // Every change to a file goes through these; each one under /data asks for a store.
    ['write', 'truncate', 'ftruncate', 'rename', 'unlink', 'mkdir', 'rmdir'].forEach(function (name) {
      var original = FS[name];
      FS[name] = function (first, second) {
        var result = original.apply(this, arguments);
        if (name === 'write' || name === 'ftruncate') {
          var stream = typeof first === 'number' ? FS.getStream(first) : first;
          changed(stream && stream.path);
        } else {
          changed(first);
          if (name === 'rename') changed(second);
        }
        return result;
      };
    });
    removeRunDependency('bigbump-saves');
  });
});
