// The page kept for playing offline: its service worker keeps this version's files
// on the first visit and serves them from then on. A new version's worker fetches its
// own files beside the old ones and takes over once no page of the old one is open,
// so that no page ever mixes the files of two versions.
export function keepOffline(tell) {
  if (!('serviceWorker' in navigator)) return;
  let told = false;
  const waiting = () => {
    if (told || !navigator.serviceWorker.controller) return;
    told = true;
    tell('A new version of Gorvix is downloaded: it starts once every Gorvix page is closed.');
  };
  // A new version may be found while the page loads, before it asks.
  const watch = (worker) => {
    if (!worker) return;
    const check = () => { if (worker.state === 'installed') waiting(); };
    worker.addEventListener('statechange', check);
    check();
  };
  navigator.serviceWorker.register('service_worker.js').then((registration) => {
    if (registration.waiting) waiting();
    watch(registration.installing);
    registration.addEventListener('updatefound', () => watch(registration.installing));
  }, (error) => console.warn(`page: kept for playing online only (${error.message})`));
}
