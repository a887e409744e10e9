// The app's settings folder kept in the browser's IndexedDB: every file of it stored whole and all
// of them in one transaction, so a storage that is full or refuses keeps the earlier files as they
// were. The page asks it to put back what was kept before the app starts; the app asks it to store
// the folder after each save (Module.storesPending counts the stores still on their way, and each
// ends with a "pebble-stored" event saying whether it was kept).
'use strict';
window.pebbleStorage = (() => {
  const STORE = 'files';
  let db = null;

  function request(r) {
    return new Promise((resolve, reject) => {
      r.onsuccess = () => resolve(r.result);
      r.onerror = () => reject(r.error);
    });
  }
  function finished(tx) {
    return new Promise((resolve, reject) => {
      tx.oncomplete = () => resolve();
      tx.onabort = () => reject(tx.error ?? new Error('the storing was given up'));
    });
  }
  // Files are kept under their paths; a folder's are those whose path starts with it.
  const within = (folder) => IDBKeyRange.bound(`${folder}/`, `${folder}/\uffff`);

  return {
    async load(folder) {
      const open = indexedDB.open('pebblelite', 1);
      open.onupgradeneeded = () => open.result.createObjectStore(STORE);
      db = await request(open);
      const store = db.transaction(STORE, 'readonly').objectStore(STORE);
      const [paths, bodies] = await Promise.all([request(store.getAllKeys(within(folder))), request(store.getAll(within(folder)))]);
      paths.forEach((path, i) => Module.FS.writeFile(path, bodies[i]));
    },

    store(folder) {
      if (Module.keepsNothing || !db) return;
      Module.storesPending = (Module.storesPending || 0) + 1;
      const kept = (async () => {
        const FS = Module.FS;
        const paths = FS.readdir(folder).map((name) => `${folder}/${name}`).filter((path) => {
          const { mode } = FS.stat(path);
          return FS.isFile(mode);
        });
        const tx = db.transaction(STORE, 'readwrite');
        const done = finished(tx);
        try {
          const store = tx.objectStore(STORE);
          store.delete(within(folder));
          for (const path of paths) store.put(FS.readFile(path), path);
        } catch (error) {
          tx.abort();
          done.catch(() => {});
          throw error;
        }
        await done;
      })();
      kept.then(() => true, (error) => {
        console.warn(`pebblelite: the settings could not be stored in this browser (${error?.message ?? error}); the ones stored before stay`);
        return false;
      }).then((ok) => {
        --Module.storesPending;
        dispatchEvent(new CustomEvent('pebble-stored', { detail: { ok } }));
      });
    },
  };
})();
