// The page around the game: loads cornered.js when the browser can draw it, shows the
// loading bar, the portrait hint, the thanks and no-WebGL screens, and passes the page's life
// (back gesture, hiding or turning upright, safe area, first tap) to the game.
// Everything but Module stays inside this function: cornered.js declares many globals of its own.
(() => {
  'use strict';

  const loading = document.getElementById('loading');
  const loadingFill = loading.querySelector('.fill');

  function show(id) {
    document.getElementById(id).hidden = false;
    loading.hidden = true;
  }

  // The bar's first half is the download, the second the game's own start-up.
  const loadingShare = { download: 0, startUp: 0 };
  function drawLoading() {
    const fraction = (loadingShare.download + loadingShare.startUp) / 2;
    loadingFill.style.width = `${Math.round(Math.min(Math.max(fraction, 0), 1) * 100)}%`;
  }

  function argumentsFromAddress() {
    const query = new URLSearchParams(window.location.search);
    const args = [];
    for (const name of ['seed', 'level', 'connectivity-check']) {
      if (query.has(name)) args.push(`--${name}`, query.get(name));
    }
    return args;
  }

  // The game's exports exist only once the runtime is up; what the page learns before that
  // waits for it.
  let runtimeReady = false;
  let pageHidden = document.hidden;

  function callGame(name, ...args) {
    if (runtimeReady) Module[`_${name}`](...args);
  }

  // Upright, the page's hint to turn the phone covers the game: it pauses as when hidden.
  const portrait = window.matchMedia('(orientation: portrait)');

  function setPageHidden(hidden) {
    pageHidden = hidden;
    callGame('cornered_set_page_hidden', hidden || portrait.matches ? 1 : 0);
  }

  // The game keeps its widgets out of the notch, the rounded corners and the home bar: the
  // probe's padding is the page's env(safe-area-inset-*).
  const safeArea = document.getElementById('safe-area');
  function reportSafeArea() {
    const style = getComputedStyle(safeArea);
    const inset = (side) => parseFloat(style[`padding${side}`]) || 0;
    callGame('cornered_set_safe_area', inset('Left'), inset('Top'), inset('Right'), inset('Bottom'));
  }

  const Module = {
    canvas: document.getElementById('canvas'),
    arguments: argumentsFromAddress(),
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    // The resource package reports "Downloading data... (done/total)".
    setStatus: (text) => {
      const counts = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text);
      if (counts && Number(counts[2]) > 0) loadingShare.download = Number(counts[1]) / Number(counts[2]);
      else if (!text) loadingShare.download = 1;
      drawLoading();
    },
    monitorRunDependencies: (left) => {
      if (left === 0) loadingShare.download = 1;
      drawLoading();
    },
    onRuntimeInitialized: () => {
      runtimeReady = true;
    },
  };

  window.Module = Module;

  window.corneredPage = {
    firstFrame() {
      // The game hears the page from its first frame on (it starts once its storage is read).
      if (pageHidden || portrait.matches) setPageHidden(pageHidden);
      reportSafeArea();
      // The benchmarks read the time to the first frame from this mark.
      performance.mark('cornered-first-frame');
      loading.hidden = true;
      registerServiceWorker();
    },
    progress(fraction) {
      loadingShare.download = 1;
      loadingShare.startUp = fraction;
      drawLoading();
    },
    quit() {
      if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
      show('thanks');
    },
    openUri(uri) {
      let address;
      try {
        address = new URL(uri);
      } catch {
        return;
      }
      if (address.protocol === 'market:') {
        // Only Android has a store behind market://; elsewhere the address would be an error page.
        if (/Android/i.test(navigator.userAgent)) window.location.href = address.href;
      } else if (address.protocol === 'http:' || address.protocol === 'https:') {
        window.open(address.href, '_blank', 'noopener');
      }
    },
    noWebGl2() {
      show('no-webgl');
    },
  };

  // The game files are cached for offline play once the game has drawn, so caching does not
  // compete with the first visit's download (the files then mostly come from the HTTP cache).
  function registerServiceWorker() {
    if ('serviceWorker' in navigator && window.isSecureContext) {
      navigator.serviceWorker.register('sw.js').catch((error) => console.error('service worker:', error));
    }
  }

  // The back gesture or button is the game's back key: an entry of our own on top of the
  // history is popped instead of the page being left. Browsers skip entries pushed without a
  // user gesture when going back, so the entry is pushed on the first tap or key and again on
  // the first one after each use; one already on top (a reload) is kept.
  function keepPageOnBack() {
    let guarded = history.state !== null && history.state.cornered === true;
    const guard = () => {
      if (guarded) return;
      history.pushState({ cornered: true }, '');
      guarded = true;
    };
    for (const type of ['touchend', 'click', 'keydown']) document.addEventListener(type, guard, true);
    window.addEventListener('popstate', () => {
      guarded = false;
      callGame('cornered_back');
    });
  }

  // The first tap asks for fullscreen and a landscape lock; browsers that refuse keep the page.
  function enterFullscreenOnFirstTap() {
    const enter = () => {
      const root = document.documentElement;
      if (document.fullscreenElement || !root.requestFullscreen) return;
      root
        .requestFullscreen({ navigationUI: 'hide' })
        .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock('landscape'))
        .catch(() => {});
    };
    document.addEventListener('touchend', enter, { once: true });
  }

  // Browsers start audio suspended until a gesture; touchstart is not one on phones, touchend
  // and click are. Every such gesture resumes, as some browsers suspend audio again after a
  // call or an alarm.
  function resumeAudioOnGesture() {
    const resume = () => {
      const contexts = window.AL && window.AL.contexts;
      if (!contexts) return;
      for (const context of Object.values(contexts)) {
        if (context.audioCtx && context.audioCtx.state !== 'running') context.audioCtx.resume().catch(() => {});
      }
    };
    document.addEventListener('touchend', resume, true);
    document.addEventListener('click', resume, true);
  }

  function keepGestureForTheGame() {
    document.addEventListener('contextmenu', (event) => event.preventDefault());
    // Safari's pinch zoom ignores the viewport's user-scalable=no.
    document.addEventListener('gesturestart', (event) => event.preventDefault());
    document.addEventListener('touchmove', (event) => event.preventDefault(), { passive: false });
  }

  // A page kept in the back-forward cache (persisted) is frozen: storage writes wait for its
  // return, as a transaction left open there would block the next visit's read.
  function followPageVisibility() {
    document.addEventListener('visibilitychange', () => setPageHidden(document.hidden));
    window.addEventListener('pagehide', (event) => {
      if (event.persisted) callGame('cornered_hold_persistent_writes', 1);
      setPageHidden(true);
    });
    window.addEventListener('pageshow', (event) => {
      if (event.persisted) callGame('cornered_hold_persistent_writes', 0);
      setPageHidden(document.hidden);
    });
    portrait.addEventListener('change', () => setPageHidden(pageHidden));
  }

  // The probe's content box shrinks whenever an inset grows, turning included.
  function followSafeArea() {
    if (window.ResizeObserver) new ResizeObserver(reportSafeArea).observe(safeArea);
    window.addEventListener('resize', reportSafeArea);
  }

  function canDrawWebGl2() {
    try {
      return document.createElement('canvas').getContext('webgl2') !== null;
    } catch {
      return false;
    }
  }

  function loadGame() {
    const script = document.createElement('script');
    script.src = 'cornered.js';
    script.async = true;
    document.body.appendChild(script);
  }

  drawLoading();
  if (canDrawWebGl2()) {
    keepGestureForTheGame();
    keepPageOnBack();
    followPageVisibility();
    followSafeArea();
    enterFullscreenOnFirstTap();
    resumeAudioOnGesture();
    loadGame();
  } else {
    show('no-webgl');
  }
})();
