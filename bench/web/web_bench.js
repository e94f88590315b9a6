// Measures the web build in headless Chromium on an emulated phone (software WebGL here, so
// the figures compare with each other and with native runs on this machine, not with a
// phone's GPU):
//   - navigation to the first main-menu frame of the page players get (build/web), cold
//     cache; also at 4x CPU throttle with
//     10 Mbit/s and 100 ms latency;
//   - on the test page (build/web-test), whose hooks drive the game: a chase scene whose
//     maps are not yet cached, from the tap on its level to its
//     countdown, with the longest frame in between; also throttled;
//   - what a first visit downloads, gzipped as a web host sends it;
//   - level 15's frame at the phone's pixel ratio against ratio 1;
//   - input to motion: the game's frames from a thumb going down on a direction button to the
//     chaser's first move (goal: the next frame);
//   - navigation to the first frame, cold cache, in each engine of tests/web/engines.test.js
//     (Chromium, WebKitGTK, Firefox ESR; a fresh browser each run, on the X display).
//
//   scripts/build-web && (cd tests/web && npm ci) && xvfb-run -a node bench/web/web_bench.js [--runs N] [--chase-only] [--ratio R] [--motion-only] [--engines]
//
// --chase-only measures the chase scene alone, unthrottled and throttled; --ratio R loads it at
// pixel ratio R instead of the phone's (ratio 1 shows what the software rasteriser adds);
// --motion-only measures input to motion alone; --engines the engines' first frames alone.
'use strict';

const {
  PHONE,
  Fingers,
  framesLater,
  gameState,
  launchBrowser,
  newPhone,
  openPage,
  tapWidget,
  waitFor,
  waitForScene,
  waitForWidget,
  widgetCenter,
} = require('../../tests/web/support/phone');
const { VIEWPORT, enginesToRun, openTab } = require('../../tests/web/support/engines');
const { PLAYERS_PAGE, TEST_PAGE, serveFolder } = require('../../tests/web/support/static_server');
const { arg, median, percentile } = require('./figures');

const THROTTLED = { cpu: 4, latencyMs: 100, bytesPerSecond: 10e6 / 8 };
const FRAMES_MEASURED = 240;

const ms = (value) => `${value.toFixed(0)} ms`;

async function throttle(page, conditions) {
  const session = await page.context().newCDPSession(page);
  await session.send('Emulation.setCPUThrottlingRate', { rate: conditions.cpu });
  await session.send('Network.enable');
  await session.send('Network.emulateNetworkConditions', {
    offline: false,
    latency: conditions.latencyMs,
    downloadThroughput: conditions.bytesPerSecond,
    uploadThroughput: conditions.bytesPerSecond,
  });
}

// A blank page in a fresh context (cold HTTP cache, no service worker), throttled if asked,
// then navigated to the game: answers the time from navigation to the first frame and the
// game files fetched on the way.
async function firstFrame(browser, server, conditions) {
  const context = await newPhone(browser);
  const page = await openPage(context, 'about:blank');
  if (conditions) await throttle(page, conditions);
  const fetched = [];
  page.on('requestfinished', (request) => {
    const address = new URL(request.url());
    if (address.origin === new URL(server.url).origin) fetched.push(address.pathname);
  });
  await page.goto(server.url);
  const firstFrameMs = await waitFor(
    page,
    'the first frame',
    () => page.evaluate(() => performance.getEntriesByName('cornered-first-frame')[0]?.startTime),
    120_000,
  );
  await context.close();
  return { firstFrameMs, fetched };
}

// A player who agreed and opened levels 1 to 7 (only layout 2's maps cached) comes back to the main menu
// and browses the level selection to level 3: answers the time from the tap on it to its
// countdown, and the longest frame in between.
async function chaseFromTap(browser, server, conditions, deviceScaleFactor) {
  const context = await newPhone(browser, { deviceScaleFactor });
  const page = await openPage(context, `${server.url}?connectivity-check=never`);
  await tapWidget(page, 'UserConsentOkButton');
  // The answer is saved, then written to IndexedDB in the frames after.
  await waitFor(page, 'the consent saved', async () => !(await widgetCenter(page, 'UserConsentOkButton')));
  await framesLater(page, 30);
  await page.goto(`${server.url}?level=7&seed=1&connectivity-check=never`);
  await waitForWidget(page, 'ChaseTimeObj', 60_000);
  // The speed-up's count is saved, and with it the progress --level stored.
  await tapWidget(page, 'SpeedUpButton');
  await framesLater(page, 30);
  await page.goto(`${server.url}?connectivity-check=never`);
  await waitForScene(page, 'MainMenuScene');
  await framesLater(page, 10);
  // Level 6 open brings the rate-us dialog up over the menu once a day.
  if (await widgetCenter(page, 'LaterButton')) await tapWidget(page, 'LaterButton');
  await tapWidget(page, 'LevelsButton');
  await waitForScene(page, 'LevelsScene');
  const fingers = await Fingers.on(page);
  for (let level = 7; level > 3; --level) {
    // A swipe up goes back a level; the game reads one touch phase a frame.
    await fingers.press(0, { x: 150, y: 260 });
    await framesLater(page, 1);
    await fingers.move(0, { x: 150, y: 200 });
    await framesLater(page, 1);
    await fingers.move(0, { x: 150, y: 140 });
    await framesLater(page, 1);
    await fingers.lift(0);
    await framesLater(page, 40);
  }
  const button = await waitForWidget(page, 'LevelButton');
  if (conditions) await throttle(page, conditions);
  await page.evaluate(() => {
    const watch = { frames: [], tapAt: null, countdownAt: null };
    window.chaseWatch = watch;
    document.addEventListener('touchend', () => (watch.tapAt ??= performance.now()), { capture: true, once: true });
    const frame = (now) => {
      if (watch.tapAt !== null) watch.frames.push(now);
      // The countdown begins once the maps are ready and the loading bar has gone.
      const shown = (name) => window.Module.ccall('cornered_widget_center_json', 'string', ['string'], [name]) !== 'null';
      if (watch.tapAt !== null && shown('GoalText') && !shown('LoadingBar')) watch.countdownAt = performance.now();
      else requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  });
  await page.touchscreen.tap(button.x, button.y);
  const watch = await waitFor(
    page,
    'the countdown',
    () => page.evaluate(() => (window.chaseWatch.countdownAt !== null ? window.chaseWatch : null)),
    120_000,
  );
  const scene = (await gameState(page)).scene === 'ChaseScene_Level3';
  await context.close();
  let longestFrame = 0;
  for (let i = 1; i < watch.frames.length; ++i) longestFrame = Math.max(longestFrame, watch.frames[i] - watch.frames[i - 1]);
  return { tapToCountdownMs: watch.countdownAt - watch.tapAt, longestFrameMs: longestFrame, scene };
}

// Level 15 in play under the autopilot at a given pixel ratio: the drawable's size, and per
// frame the main thread's work (the game's frame callback) and the time between frames.
async function levelFrames(browser, server, deviceScaleFactor) {
  const context = await newPhone(browser, { deviceScaleFactor });
  await context.addInitScript((count) => {
    const work = [];
    const starts = [];
    window.frameWork = { work, starts, count };
    const request = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) =>
      request((now) => {
        const begin = performance.now();
        callback(now);
        if (window.frameWork.measuring && work.length < count) {
          work.push(performance.now() - begin);
          starts.push(now);
        }
      });
  }, FRAMES_MEASURED);
  const page = await openPage(context, `${server.url}?level=15&seed=1&autopilot=1&connectivity-check=never`);
  // A new player agrees first; the level and the autopilot follow.
  await tapWidget(page, 'UserConsentOkButton');
  await waitForWidget(page, 'ChaseTimeObj', 60_000);
  await page.evaluate(() => (window.frameWork.measuring = true));
  const result = await waitFor(
    page,
    'the measured frames',
    () =>
      page.evaluate(() => {
        const { work, starts, count } = window.frameWork;
        if (work.length < count) return null;
        const canvas = document.getElementById('canvas');
        return { work, starts, drawable: `${canvas.width}x${canvas.height}` };
      }),
    120_000,
  );
  await context.close();
  const intervals = result.starts.slice(1).map((start, i) => start - result.starts[i]);
  return {
    drawable: result.drawable,
    workMedian: median(result.work),
    workP95: percentile(result.work, 0.95),
    intervalMedian: median(intervals),
    intervalP95: percentile(intervals, 0.95),
  };
}

// Each engine's time from navigation to the first frame, each run in a fresh browser.
async function firstFrameByEngine(server, runs) {
  console.log(`first frame in each engine, ${VIEWPORT.width}x${VIEWPORT.height} CSS px at ratio 1, cold cache: median (worst)`);
  for (const engine of enginesToRun()) {
    const times = [];
    for (let run = 0; run < runs; ++run) {
      const tab = await openTab(engine);
      try {
        await tab.goto(server.url);
        times.push(
          await waitFor(
            tab,
            'the first frame',
            () => tab.evaluate(() => performance.getEntriesByName('cornered-first-frame')[0]?.startTime ?? null),
            120_000,
          ),
        );
      } finally {
        await tab.close();
      }
    }
    console.log(`  ${engine.padEnd(9)} ${ms(median(times))} (${ms(Math.max(...times))})`);
  }
}

// Level 2 in play: the thumb goes down on a direction button, right and left in turn, until
// `count` touches were measured (a match that ends meanwhile is started again). The page notes the game's
// last frame when the touch arrives, and the first frame whose state shows the chaser moved
// (the game's state is read every browser frame, and each carries its frame number). Answers
// the frames between them, one per touch.
async function inputToMotion(browser, server, count) {
  const GAME_IN_PLAY = 0;
  const context = await newPhone(browser);
  const address = `${server.url}?level=2&seed=1&connectivity-check=never`;
  const page = await openPage(context, address);
  // A new player agrees first; the level follows.
  await tapWidget(page, 'UserConsentOkButton');
  const fingers = await Fingers.on(page);
  const delays = [];
  for (let touch = 0; delays.length < count; ++touch) {
    if ((await gameState(page))?.status !== GAME_IN_PLAY) {
      await page.goto(address);
      await waitForWidget(page, 'ChaseTimeObj', 60_000);
    }
    const button = await waitForWidget(page, touch % 2 === 0 ? 'SplitRightButton' : 'SplitLeftButton');
    await page.evaluate((inPlay) => {
      const state = () => JSON.parse(window.Module.ccall('cornered_state_json', 'string'));
      const watch = { touchFrame: null, movedFrame: null, at: null, ended: false };
      window.motionWatch = watch;
      document.addEventListener(
        'touchstart',
        () => {
          const now = state();
          watch.touchFrame = now.frame;
          watch.at = now.chaser;
        },
        { capture: true, once: true },
      );
      const frame = () => {
        const now = watch.touchFrame === null ? null : state();
        if (now && now.status !== inPlay) watch.ended = true;
        else if (now && (now.chaser.x !== watch.at.x || now.chaser.z !== watch.at.z)) watch.movedFrame = now.frame;
        else requestAnimationFrame(frame);
      };
      requestAnimationFrame(frame);
    }, GAME_IN_PLAY);
    await fingers.press(0, button);
    const watch = await waitFor(page, 'the chaser to move', () =>
      page.evaluate(() => (window.motionWatch.movedFrame !== null || window.motionWatch.ended ? window.motionWatch : null)),
    );
    // A match that ended under the thumb is started again for another touch.
    if (!watch.ended) delays.push(watch.movedFrame - watch.touchFrame);
    await fingers.lift(0);
    await framesLater(page, 10);
  }
  await context.close();
  return delays;
}

function printDownload(server, fetched) {
  let raw = 0;
  let gzip = 0;
  console.log('first visit download (to the first frame):');
  for (const address of [...new Set(fetched)]) {
    const file = server.files.get(address.endsWith('/') ? `${address}index.html` : address);
    if (!file) continue;
    raw += file.raw.length;
    gzip += file.gzip.length;
    console.log(`  ${address.padEnd(24)} ${(file.raw.length / 1e3).toFixed(1).padStart(9)} kB, gzipped ${(file.gzip.length / 1e3).toFixed(1).padStart(8)} kB`);
  }
  console.log(`  ${'total'.padEnd(24)} ${(raw / 1e3).toFixed(1).padStart(9)} kB, gzipped ${(gzip / 1e3).toFixed(1).padStart(8)} kB`);
}

async function main() {
  const runs = arg('--runs', 3);
  const chaseOnly = process.argv.includes('--chase-only');
  const motionOnly = process.argv.includes('--motion-only');
  const chaseRatio = arg('--ratio', PHONE.deviceScaleFactor);
  const playersServer = await serveFolder(PLAYERS_PAGE);
  if (process.argv.includes('--engines')) {
    await firstFrameByEngine(playersServer, runs).finally(() => playersServer.close());
    return;
  }
  const server = await serveFolder(TEST_PAGE);
  const browser = await launchBrowser();
  try {
    console.log(`phone: ${PHONE.viewport.width}x${PHONE.viewport.height} CSS px at ratio ${PHONE.deviceScaleFactor}; ${runs} runs each, median (worst)`);
    if (!chaseOnly) {
      const delays = await inputToMotion(browser, server, 4 * runs);
      console.log(
        `input to motion, touch on a direction button to the chaser's first move: ${median(delays)} frame(s) ` +
          `(${Math.max(...delays)}) over ${delays.length} touches`,
      );
    }
    for (const conditions of motionOnly ? [] : [null, THROTTLED]) {
      const label = conditions ? '4x CPU, 10 Mbit/s, 100 ms' : 'local, unthrottled';
      if (!chaseOnly) {
        const visits = [];
        for (let run = 0; run < runs; ++run) visits.push(await firstFrame(browser, playersServer, conditions));
        const times = visits.map((visit) => visit.firstFrameMs);
        console.log(`navigation to the first main-menu frame, cold cache (${label}): ${ms(median(times))} (${ms(Math.max(...times))})`);
        if (!conditions) printDownload(playersServer, visits[0].fetched);
      }

      const chases = [];
      for (let run = 0; run < runs; ++run) chases.push(await chaseFromTap(browser, server, conditions, chaseRatio));
      const taps = chases.map((chase) => chase.tapToCountdownMs);
      const frames = chases.map((chase) => chase.longestFrameMs);
      console.log(
        `chase scene at pixel ratio ${chaseRatio}, maps not cached, tap to countdown (${label}): ${ms(median(taps))} (${ms(Math.max(...taps))}); ` +
          `longest frame ${ms(median(frames))} (${ms(Math.max(...frames))})` +
          (chases.every((chase) => chase.scene) ? '' : ' - NOT ALL RUNS REACHED LEVEL 3'),
      );
    }
    for (const ratio of chaseOnly || motionOnly ? [] : [PHONE.deviceScaleFactor, 1]) {
      const frames = await levelFrames(browser, server, ratio);
      console.log(
        `level 15 at pixel ratio ${ratio} (drawable ${frames.drawable}): frame work median ${frames.workMedian.toFixed(2)} ms, ` +
          `95th ${frames.workP95.toFixed(2)} ms; between frames median ${frames.intervalMedian.toFixed(1)} ms, 95th ${frames.intervalP95.toFixed(1)} ms`,
      );
    }
    if (!chaseOnly && !motionOnly) await firstFrameByEngine(playersServer, runs);
  } finally {
    await browser.close();
    await server.close();
    await playersServer.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
