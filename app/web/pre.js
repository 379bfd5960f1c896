// Runs in the game's module before main. The saved game's folder is IndexedDB through IDBFS:
// its contents are read in before the game starts, and after each save (the store calls
// holePersist) copied back out. One copy runs at a time; saves meanwhile are folded into one
// more copy after it.
Module['arguments'] = [typeof location === 'undefined' ? '' : location.search];
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/holegame');
  FS.mount(IDBFS, {}, '/holegame');
  addRunDependency('holegame-save');
  FS.syncfs(true, function (err) {
    if (err) console.error('holegame: the browser storage cannot be read, the game starts without a save: ' + err);
    removeRunDependency('holegame-save');
  });
});

var holeStore = {busy: false, again: false, ended: false};
Module['holePersist'] = function () {
  if (holeStore.busy) { holeStore.again = true; return; }
  holeStore.busy = true;
  FS.syncfs(false, function (err) {
    holeStore.busy = false;
    if (err) console.error('holegame: the saved game could not be stored in the browser: ' + err);
    if (holeStore.again) {
      holeStore.again = false;
      Module['holePersist']();
    } else if (holeStore.ended) {
      console.log('holegame: saved game stored in the browser');
    }
  });
};

Module['holeRunStarted'] = function () {
  var hide = function (hidden) { Module['_HolePageHidden'](hidden ? 1 : 0); };
  document.addEventListener('visibilitychange', function () { hide(document.visibilityState === 'hidden'); });
  window.addEventListener('pagehide', function () { hide(true); });
  window.addEventListener('pageshow', function (e) { if (e.persisted) hide(false); });
};

Module['holeRunEnded'] = function (code) {
  holeStore.ended = true;
  console.log('holegame: exit ' + code);
  if (!holeStore.busy) Module['holePersist']();
  if (Module['onGameEnded']) Module['onGameEnded'](code);
};
