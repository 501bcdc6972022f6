// The page kept for playing offline: its service worker keeps this version's files
// on the first visit and serves them from then on. A new version's worker fetches its
// own files beside the old ones and takes over once no page of the old one is open,
// so that no page ever mixes the files of two versions.
export function keepOffline(tell) {
  if (!('serviceWorker' in navigator)) return;
  navigator.serviceWorker.register('service_worker.js').then((registration) => {
    registration.addEventListener('updatefound', () => {
      const worker = registration.installing;
      worker.addEventListener('statechange', () => {
        if (worker.state === 'installed' && navigator.serviceWorker.controller)
          tell('A new version of Gorvix is downloaded: it starts once every Gorvix page is closed.');
      });
    });
  }, (error) => console.warn(`page: kept for playing online only (${error.message})`));
}
