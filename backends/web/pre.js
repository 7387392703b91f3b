// Runs in the page before the game: saved progress on IndexedDB, the reminder while
// the page is open, sound and saving when the tab is hidden.
//
// Once the wasm is ready (files can be written only then): the store's directory /data
// is read from IndexedDB, and the font the page fetches is written where the game looks
// for it. The game starts once both are there.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  // SQLite's every fsync syncs IndexedDB, and a new store makes several before it holds
  // anything. Until the game has opened the store (a first visit's, after the first frame) they
  // return at once, and one sync when it is open (zvStoreOpened) covers them; every save after
  // that is synced by SQLite's own fsync, as it happens.
  Module['zvSyncsHeld'] = true;
  var syncIndexedDb = IDBFS.syncfs;
  IDBFS.syncfs = function(mount, populate, callback) {
    if (Module['zvSyncsHeld'] && !populate) callback(null);
    else syncIndexedDb(mount, populate, callback);
  };
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('zv-data');
  FS.syncfs(true, function(err) {
    if (err) console.log('saved progress could not be read: ' + err);
    removeRunDependency('zv-data');
  });
  var font = Module['zvFont'];
  Module['zvFont'] = null;
  if (!font) return;
  addRunDependency('zv-font');
  Promise.resolve(font).then(function(bytes) {
    FS.mkdirTree('/usr/share/fonts/truetype/dejavu');
    FS.writeFile('/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf', bytes);
    removeRunDependency('zv-font');
  }, function() { /* the page says why; the game does not start */ });
});

Module['zvStoreOpened'] = function() {
  Module['zvSyncsHeld'] = false;
  Module['zvFlush']();
};

// Every commit is synced by SQLite itself; this catches anything left when the tab goes.
Module['zvFlush'] = function() {
  if (Module['zvFlushing']) return;
  Module['zvFlushing'] = true;
  FS.syncfs(false, function() { Module['zvFlushing'] = false; });
};

Module['zvAudio'] = function(on) {
  if (typeof AL === 'undefined' || !AL.contexts) return;
  for (var id in AL.contexts) {
    var ctx = AL.contexts[id];
    if (ctx && ctx.audioCtx) on ? ctx.audioCtx.resume() : ctx.audioCtx.suspend();
  }
};

document.addEventListener('visibilitychange', function() {
  var hidden = document.visibilityState === 'hidden';
  Module['zvAudio'](!hidden);
  if (hidden) Module['zvFlush']();
});
window.addEventListener('pagehide', function() { Module['zvFlush'](); });

// The reminder: shown by the page when it falls due while the page is open, if the
// player has allowed notifications (asked on a tap, never on its own).
Module['zvArmReminder'] = function() {
  clearTimeout(Module['zvReminderTimer']);
  var r = Module['zvReminder'];
  if (!r || typeof Notification === 'undefined' || Notification.permission !== 'granted') return;
  var wait = Math.max(0, r.due - Date.now());
  if (wait > 0x7fffffff) return;
  Module['zvReminderTimer'] = setTimeout(function() {
    var show = function(reg) {
      if (reg && reg.showNotification) reg.showNotification(r.title, {body: r.body, icon: 'icon-192.png'});
      else new Notification(r.title, {body: r.body, icon: 'icon-192.png'});
    };
    if (navigator.serviceWorker) navigator.serviceWorker.getRegistration().then(show, function() { show(null); });
    else show(null);
  }, wait);
};

// Handing the frames to the browser leaves main() by a throw that the runtime expects;
// when main() was resumed after a wait (a first save), that throw reaches the page.
window.addEventListener('error', function(e) {
  if (e.error === 'unwind') e.preventDefault();
});
