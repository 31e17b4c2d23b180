// SPDX-License-Identifier: MIT
// The page as an app: its service worker (service_worker.js, beside this
// page) keeps every file of the page, so that after one visit it plays with
// no network.  Only where the browser has service workers, which it gives
// only to a page served over HTTPS or from this machine.  Put in index.js
// (--pre-js).
(function () {
  'use strict';
  if (!('serviceWorker' in navigator) || location.protocol === 'file:') return;
  function register() {
    navigator.serviceWorker.register('service_worker.js').catch(function () {
      // Without it the page plays on as before, online only.
    });
  }
  // After the page's own loads, which come first.
  if (document.readyState === 'complete') register();
  else window.addEventListener('load', register);
})();
