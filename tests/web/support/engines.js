// The three engines phones browse with, each as one tab of a phone-sized window: Chromium
// (Playwright), WebKitGTK (its WebDriver) and Gecko (Firefox ESR over WebDriver BiDi). The tabs
// share one face, the few calls a phone test needs:
//   goto(url) reload() back() url() evaluate(fn, arg) screenshot() click(x, y) fullscreen()
//   waitForTimeout(ms) close()
// click is a real press of the mouse, a user gesture to the page; touches are made in the page
// (PageFingers), as WebKitGTK's WebDriver turns touch into mouse events.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const { chromium } = require('playwright-core');
const { startWebDriver } = require('./webdriver');

// A phone held sideways, in CSS pixels.
const VIEWPORT = { width: 800, height: 360 };
const ENGINE_NAMES = ['chromium', 'webkit', 'gecko'];

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// WebKitGTK's browser for automation sits in the library's folder, named by architecture.
function miniBrowser() {
  if (process.env.WEBKIT_MINIBROWSER) return process.env.WEBKIT_MINIBROWSER;
  for (const folder of fs.readdirSync('/usr/lib')) {
    const candidate = path.join('/usr/lib', folder, 'webkit2gtk-4.1', 'MiniBrowser');
    if (fs.existsSync(candidate)) return candidate;
  }
  throw new Error('no WebKitGTK MiniBrowser under /usr/lib/*/webkit2gtk-4.1 (Debian package libwebkit2gtk-4.1-0)');
}

// Sizes a browser's window so that its viewport is VIEWPORT: the window is the viewport and
// the browser's bars, and the window manager takes a moment to apply a size.
async function fitWindow(evaluate, setWindowSize) {
  const viewport = () => evaluate(() => ({ width: window.innerWidth, height: window.innerHeight }));
  const outer = await evaluate(() => ({ width: window.outerWidth, height: window.outerHeight }));
  const inner = await viewport();
  await setWindowSize({
    width: outer.width + VIEWPORT.width - inner.width,
    height: outer.height + VIEWPORT.height - inner.height,
  });
  for (let attempt = 0; ; ++attempt) {
    const now = await viewport();
    if (now.width === VIEWPORT.width && now.height === VIEWPORT.height) return;
    if (attempt > 100) throw new Error(`the viewport is ${JSON.stringify(now)}, not ${JSON.stringify(VIEWPORT)}`);
    await pause(20);
  }
}

// A tab of a driver whose pages speak alike (Playwright's and puppeteer's). Their scripts run
// with the user's activation, so fullscreen can be asked for.
function pageTab(page, close) {
  return {
    goto: (url) => page.goto(url),
    reload: () => page.reload(),
    back: () => page.goBack(),
    url: async () => page.url(),
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    screenshot: async () => Buffer.from(await page.screenshot()),
    click: (x, y) => page.mouse.click(x, y),
    fullscreen: () => page.evaluate(() => document.documentElement.requestFullscreen()),
    waitForTimeout: pause,
    close,
  };
}

async function openChromium() {
  const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium' });
  const context = await browser.newContext({ viewport: VIEWPORT });
  return pageTab(await context.newPage(), () => browser.close());
}

async function openWebKit() {
  const { session, stop } = await startWebDriver(process.env.WEBKIT_WEBDRIVER || '/usr/bin/WebKitWebDriver', {
    'webkitgtk:browserOptions': { binary: miniBrowser(), args: ['--automation'] },
  });
  const evaluate = (fn, arg) => session.execute(`return (${fn}).apply(null, arguments);`, [arg]);
  try {
    await fitWindow(evaluate, (size) => session.setWindowRect(size));
  } catch (error) {
    await stop();
    throw error;
  }
  return {
    goto: (url) => session.navigate(url),
    reload: () => session.refresh(),
    back: () => session.back(),
    url: () => session.url(),
    evaluate,
    screenshot: () => session.screenshot(),
    click: (x, y) => session.click(x, y),
    // Its scripts run as a user gesture.
    fullscreen: () => evaluate(() => document.documentElement.requestFullscreen()),
    waitForTimeout: pause,
    close: stop,
  };
}

async function openGecko() {
  // Loaded only here: the Chromium runs need no second driver.
  const puppeteer = require('puppeteer-core');
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr',
    // Headless Firefox has no WebGL here; the window goes to the X display (Xvfb in CI).
    headless: false,
    protocol: 'webDriverBiDi',
    // The window is sized to the viewport, as WebKit's is: fullscreen then fills the window.
    defaultViewport: null,
  });
  const page = await browser.newPage();
  const windowId = await page.windowId();
  await fitWindow(
    (fn) => page.evaluate(fn),
    (size) => browser.setWindowBounds(windowId, { ...size, windowState: 'normal' }),
  );
  return pageTab(page, () => browser.close());
}

const OPENERS = { chromium: openChromium, webkit: openWebKit, gecko: openGecko };

// The engines to run: all, or those named in CORNERED_ENGINES ("webkit,gecko").
function enginesToRun() {
  const named = (process.env.CORNERED_ENGINES || ENGINE_NAMES.join(','))
    .split(',')
    .map((name) => name.trim())
    .filter(Boolean);
  for (const name of named) {
    if (!OPENERS[name]) throw new Error(`CORNERED_ENGINES: no engine '${name}' (${ENGINE_NAMES.join(', ')})`);
  }
  return named;
}

function openTab(engine) {
  return OPENERS[engine]();
}

// Fingers made in the page: touch events on the canvas, each finger with its own id, as a
// phone's browser sends them (the touches down, and those changed).
class PageFingers {
  constructor(tab) {
    this.tab = tab;
    this.down = new Map();
  }

  send(type, changed) {
    const down = [...this.down.entries()].map(([id, at]) => ({ id, ...at }));
    return this.tab.evaluate(
      ({ type: kind, down: held, changed: moved }) => {
        const canvas = document.getElementById('canvas');
        const touch = ({ id, x, y }) => ({
          identifier: id,
          target: canvas,
          clientX: x,
          clientY: y,
          pageX: x,
          pageY: y,
          screenX: x,
          screenY: y,
          radiusX: 8,
          radiusY: 8,
          force: 1,
        });
        const event = new Event(kind, { bubbles: true, cancelable: true });
        Object.defineProperties(event, {
          touches: { value: held.map(touch) },
          targetTouches: { value: held.map(touch) },
          changedTouches: { value: moved.map(touch) },
        });
        canvas.dispatchEvent(event);
      },
      { type, down, changed },
    );
  }

  press(id, at) {
    this.down.set(id, at);
    return this.send('touchstart', [{ id, ...at }]);
  }

  move(id, at) {
    this.down.set(id, at);
    return this.send('touchmove', [{ id, ...at }]);
  }

  lift(id) {
    const at = this.down.get(id);
    this.down.delete(id);
    return this.send('touchend', [{ id, ...at }]);
  }

  // A finger rests for at least a frame, as a real one does: the game reads touches by frame.
  async tap(id, at) {
    await this.press(id, at);
    await this.tab.evaluate(
      () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => resolve()))),
    );
    await this.lift(id);
  }
}

module.exports = { VIEWPORT, ENGINE_NAMES, enginesToRun, openTab, PageFingers };
