// Runs in the page before the game: saved progress on IndexedDB, the reminder while
// the page is open, sound and saving when the tab is hidden.
//
// Once the wasm is ready (files can be written only then): the page learns whether this tab
// owns the saved progress, the store's directory /data is read from IndexedDB, and the font
// the page fetches is written where the game looks for it. The game starts once all are there.
//
// The files in /data live in memory. A copy of those that changed goes to IndexedDB between
// frames, asked for by the store after each commit (page_store.cpp): one IndexedDB
// transaction, which holds all of it or, failing, none. The store counts its writes as
// saved when the copy that followed them has succeeded.
//
// The page keeps nothing (Module.zvStorage.refused) where keeping could only do harm: the
// game is open in another tab ('elsewhere': its progress is the one kept), or IndexedDB is
// missing, refused or does not read back whole ('blocked': what it holds is left untouched).
Module['zvStorage'] = {refused: '', why: ''};
Module['zvCopies'] = {asked: 0, started: 0, done: 0, running: false, error: '', lastMs: 0};

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  mendIndexedDbCopies();
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  var storage = Module['zvStorage'];
  addRunDependency('zv-data');
  whetherThisTabOwns(function(owns) {
    if (!owns) {
      storage.refused = 'elsewhere';
      storage.why = 'the game is open in another tab or window';
    }
    FS.syncfs(true, function(err) {
      if (err) {
        storage.refused = 'blocked';
        storage.why = 'the saved progress cannot be read from IndexedDB: ' + describe(err);
        console.warn('zarvella: ' + storage.why);
      }
      removeRunDependency('zv-data');
    });
  });
  // The fonts go where the game looks for them on the desktop.
  [['zvFont', '/usr/share/fonts/truetype/dejavu', 'DejaVuSans-Bold.ttf'],
   ['zvFallbackFont', '/usr/share/fonts/truetype/vlgothic', 'VL-PGothic-Regular.ttf']].forEach(function(f) {
    var bytes = Module[f[0]];
    Module[f[0]] = null;
    if (!bytes) return;
    addRunDependency(f[0]);
    Promise.resolve(bytes).then(function(data) {
      FS.mkdirTree(f[1]);
      FS.writeFile(f[1] + '/' + f[2], data);
      removeRunDependency(f[0]);
    }, function() { /* the page says why; the game does not start */ });
  });
});

function describe(err) {
  if (!err) return 'no reason given';
  return err.name && err.message ? err.name + ': ' + err.message : String(err.message || err);
}

// One tab at a time owns the progress, for as long as it is open: a Web Lock, held until
// the tab goes. A page that finds it held waits a little for it, as a reloaded tab's lock is
// given up only once its old page has gone. A browser without Web Locks has one owner per
// tab, as before them.
var kOwnerWaitMs = 2500;
function whetherThisTabOwns(answer) {
  if (typeof navigator === 'undefined' || !navigator.locks || !navigator.locks.request) return answer(true);
  var told = false;
  var tell = function(owns) {
    if (!told) answer(owns);
    told = true;
  };
  var hold = function(lock) {
    tell(true);
    return new Promise(function() {});
  };
  var stop = typeof AbortController === 'function' ? new AbortController() : null;
  navigator.locks.request('zarvella-progress', {ifAvailable: true}, function(lock) {
    if (lock) return hold(lock);
    if (!stop) return tell(false);
    setTimeout(function() { stop.abort(); }, kOwnerWaitMs);
    navigator.locks.request('zarvella-progress', {signal: stop.signal}, hold).catch(function() { tell(false); });
  }).catch(function(e) {
    console.warn('zarvella: the lock on the progress cannot be taken (' + describe(e) + ')');
    tell(true);
  });
}

// Asks for a copy of /data to IndexedDB, made once the running frame is over; its number.
// Every copy starts after the one before it has ended, and covers every ask made before it starts.
Module['zvCopyAsk'] = function() {
  var copies = Module['zvCopies'];
  copies.asked++;
  setTimeout(copyNow, 0);
  return copies.asked;
};
function copyNow() {
  var copies = Module['zvCopies'];
  if (copies.running || copies.started >= copies.asked || Module['zvStorage'].refused) return;
  copies.running = true;
  var covers = copies.started = copies.asked;
  var began = performance.now();
  FS.syncfs(false, function(err) {
    copies.running = false;
    copies.lastMs = performance.now() - began;
    if (err) {
      copies.error = describe(err);
    } else {
      copies.done = covers;
      copies.error = '';
    }
    copyNow();
  });
}

// Emscripten's IndexedDB copies lose their failures: a request that fails reports no error
// (and its transaction then commits without it), an aborted transaction (a full quota) ends
// no copy, a missing IndexedDB stops the game, an entry it cannot read is passed over. Here
// each failure ends its copy with its reason, and reading back fails on any entry not whole.
function mendIndexedDbCopies() {
  IDBFS.getDB = function(name, callback) {
    if (IDBFS.dbs[name]) return callback(null, IDBFS.dbs[name]);
    var ended = false;
    var end = function(err, db) {
      if (!ended) callback(err, db);
      ended = true;
    };
    var req;
    try {
      var idb = typeof indexedDB !== 'undefined' ? indexedDB : null;
      if (!idb) return end(new Error('this browser gives the page no IndexedDB'));
      req = idb.open(name, IDBFS.DB_VERSION);
    } catch (e) {
      return end(e);
    }
    req.onupgradeneeded = function() {
      var db = req.result;
      var files = db.objectStoreNames.contains(IDBFS.DB_STORE_NAME) ? req.transaction.objectStore(IDBFS.DB_STORE_NAME)
                                                                      : db.createObjectStore(IDBFS.DB_STORE_NAME);
      if (!files.indexNames.contains('timestamp')) files.createIndex('timestamp', 'timestamp', {unique: false});
    };
    req.onsuccess = function() {
      var db = req.result;
      // Another page upgrading the database: this one lets go, and opens it again next time.
      db.onversionchange = function() {
        db.close();
        delete IDBFS.dbs[name];
      };
      IDBFS.dbs[name] = db;
      end(null, db);
    };
    req.onerror = function(e) {
      e.preventDefault();
      end(req.error || new Error('IndexedDB cannot be opened'));
    };
    req.onblocked = function() { end(new Error('IndexedDB is held open by another page')); };
  };

  // The entries by their time stamps, and every key: one without a time stamp is not whole.
  IDBFS.getRemoteSet = function(mount, callback) {
    IDBFS.getDB(mount.mountpoint, function(err, db) {
      if (err) return callback(err);
      var entries = {}, unreadable = [], ended = false;
      var end = function(err, set) {
        if (!ended) callback(err, set);
        ended = true;
      };
      try {
        var tx = db.transaction([IDBFS.DB_STORE_NAME], 'readonly');
        tx.onabort = function() { end(tx.error || new Error('reading IndexedDB was given up')); };
        var files = tx.objectStore(IDBFS.DB_STORE_NAME);
        files.index('timestamp').openKeyCursor().onsuccess = function(event) {
          var cursor = event.target.result;
          if (cursor) {
            entries[cursor.primaryKey] = {'timestamp': cursor.key};
            return cursor.continue();
          }
          files.getAllKeys().onsuccess = function(event) {
            event.target.result.forEach(function(key) {
              if (!entries[key] || !(entries[key].timestamp instanceof Date)) unreadable.push(String(key));
            });
            end(null, {type: 'remote', db: db, entries: entries, unreadable: unreadable});
          };
        };
      } catch (e) {
        end(e);
      }
    });
  };

  var fileEntry = function(entry) {
    if (!entry || typeof entry !== 'object' || typeof entry.mode !== 'number' || !(entry.timestamp instanceof Date))
      return false;
    if (FS.isDir(entry.mode)) return true;
    return FS.isFile(entry.mode) && ArrayBuffer.isView(entry.contents);
  };

  IDBFS.reconcile = function(src, dst, callback) {
    if (src.type === 'remote' && src.unreadable.length)
      return callback(new Error('IndexedDB holds an entry that is not whole: ' + src.unreadable.join(', ')));
    var create = [], remove = [];
    Object.keys(src.entries).forEach(function(key) {
      var there = dst.entries[key];
      if (!there || src.entries[key].timestamp.getTime() !== there.timestamp.getTime()) create.push(key);
    });
    Object.keys(dst.entries).forEach(function(key) {
      if (!src.entries[key]) remove.push(key);
    });
    if (!create.length && !remove.length) return callback(null);

    var db = src.type === 'remote' ? src.db : dst.db;
    var failure = null, ended = false, tx;
    var end = function(err) {
      if (!ended) callback(err);
      ended = true;
    };
    try {
      tx = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
    } catch (e) {
      return end(e);
    }
    var files = tx.objectStore(IDBFS.DB_STORE_NAME);
    var fail = function(err) {
      if (failure) return;
      failure = err || new Error('IndexedDB gave no reason');
      try { tx.abort(); } catch (e) { /* already over */ }
    };
    tx.oncomplete = function() { end(failure); };
    tx.onabort = function() { end(failure || tx.error || new Error('IndexedDB gave the copy up')); };
    // A failed request aborts its transaction: the copy is all or nothing.
    tx.onerror = function(e) { fail(e.target && e.target.error); };

    create.sort().forEach(function(path) {
      if (dst.type === 'local') {
        files.get(path).onsuccess = function(event) {
          var entry = event.target.result;
          if (!fileEntry(entry)) return fail(new Error('IndexedDB holds an entry that is not whole: ' + path));
          IDBFS.storeLocalEntry(path, entry, function(err) { if (err) fail(err); });
        };
      } else {
        IDBFS.loadLocalEntry(path, function(err, entry) {
          // A file gone since the list was made (moved aside) goes with the next copy.
          if (err) return err.errno === 44 /* ENOENT */ ? null : fail(err);
          try {
            files.put(entry, path);
          } catch (e) {
            fail(e);
          }
        });
      }
    });
    remove.sort().reverse().forEach(function(path) {
      if (dst.type === 'local') {
        IDBFS.removeLocalEntry(path, function(err) { if (err) fail(err); });
      } else {
        try {
          files['delete'](path);
        } catch (e) {
          fail(e);
        }
      }
    });
  };
}

Module['zvStoreOpened'] = function() {
  Module['zvFlush']();
};

// Whatever is left uncopied when the tab is hidden or goes.
Module['zvFlush'] = function() {
  var copies = Module['zvCopies'];
  if (copies.done < copies.asked || copies.error) Module['zvCopyAsk']();
};

// Asked once there is progress worth keeping (page_store.cpp): that the browser keeps it when
// space runs low. A browser may ask the player, or answer by itself.
Module['zvAskPersist'] = function() {
  if (!navigator.storage || !navigator.storage.persist) return;
  navigator.storage.persisted().then(function(already) { return already || navigator.storage.persist(); })
      .then(function(kept) {
        console.log('zarvella: the browser ' + (kept ? 'keeps' : 'may clear') + ' the saved progress when space runs low');
      }, function() {});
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
