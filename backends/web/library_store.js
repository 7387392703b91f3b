// SQLite's fsync on the page. The files live in memory and are copied to IndexedDB as a
// whole; an fsync that waited for that copy stopped the frames for as long as it took,
// and the library's own reported a failed copy as done. Here an fsync returns at once:
// the store asks for a copy after each commit, made between frames, and counts its writes
// as saved only when that copy has succeeded (pre.js, backends/web/page_store.h).
mergeInto(LibraryManager.library, {
  fd_sync__deps: ['$FS'],
  fd_sync__sig: 'ii',
  fd_sync: function(fd) {
    return FS.getStream(fd) ? 0 : {{{ cDefine('EBADF') }}};
  },
});
