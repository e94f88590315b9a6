// The browser's HTTP client in headless Chromium: the page (fetch_harness.cpp, built into
// the folder given) is served from one origin, and a second origin plays the probe address
// and the collector of another site, sending no CORS headers except under /cors/.
//   node fetch_http_client_check.js BUILT_FOLDER   (scripts/check-web-fetch builds and runs it)
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');

const { chromium } = require('playwright-core');

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };

// Every request either origin saw, so a case can tell what reached a server.
const seen = [];
// The answers to /held, sent only when the check ends: a server slower than any time-out.
const held = [];

// /status/N answers N; /slow/MS answers 200 after MS ms; /held answers at the end;
// /collect... takes a post (slow when its path says so); anything else is a file of the
// built folder.
function handle(folder, request, response) {
  let body = '';
  request.on('data', (chunk) => (body += chunk));
  request.on('end', () => {
    const cors = request.url.startsWith('/cors/');
    const route = cors ? request.url.slice('/cors'.length) : request.url;
    seen.push({ method: request.method, url: request.url, type: request.headers['content-type'], body });
    const headers = { 'Content-Type': 'text/plain', 'Cache-Control': 'max-age=3600' };
    if (cors) Object.assign(headers, { 'Access-Control-Allow-Origin': '*', 'Access-Control-Allow-Headers': 'Content-Type' });
    const answer = (status, text = '') => response.writeHead(status, headers).end(text);
    if (request.method === 'OPTIONS') return answer(204);
    if (route.startsWith('/status/')) return answer(Number(route.slice('/status/'.length)), 'x');
    if (route === '/held') return held.push(() => answer(200, 'late'));
    if (route.startsWith('/slow/')) return setTimeout(() => answer(200, 'slow'), Number(route.slice('/slow/'.length)));
    if (route.startsWith('/collect')) return setTimeout(() => answer(200, 'ok'), route.includes('slow') ? 3000 : 0);
    const file = path.join(folder, route === '/' ? 'index.html' : path.basename(route));
    if (!fs.existsSync(file)) return answer(404);
    response.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
    response.end(fs.readFileSync(file));
  });
}

function listen(folder) {
  return new Promise((resolve) => {
    const server = http.createServer((request, response) => handle(folder, request, response));
    server.listen(0, '127.0.0.1', () => resolve({ server, url: `http://127.0.0.1:${server.address().port}` }));
  });
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Resolves once `condition` holds on this side (a server saw something), polling the event loop.
async function waitFor(condition) {
  while (!condition()) await new Promise((resolve) => setImmediate(resolve));
}

async function main() {
  const folder = path.resolve(process.argv[2]);
  fs.writeFileSync(path.join(folder, 'index.html'),
                   '<!doctype html><script>window.answers = []; var Module = {};</script><script src="fetch_harness.js"></script>');
  const own = await listen(folder);
  const other = await listen(folder);
  const closed = await listen(folder);
  closed.server.close();  // an address where nothing listens

  const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium' });
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(`${own.url}/`);
  await page.waitForFunction(() => window.harnessReady === true);

  let failures = 0;
  const expect = (what, ok, detail) => {
    console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${ok ? '' : `\n     ${JSON.stringify(detail)}`}`);
    if (!ok) failures++;
  };

  let lastTag = 0;
  // Starts the request and waits for its answer, with how long it took.
  const request = async (call, args) => {
    const tag = ++lastTag;
    const started = Date.now();
    await page.evaluate(([call, tag, args]) => {
      const types = args.map((a) => (typeof a === 'number' ? 'number' : 'string'));
      Module.ccall(call, null, ['number', ...types], [tag, ...args]);
    }, [call, tag, args]);
    await page.waitForFunction((tag) => window.answers.some((a) => a.tag === tag), tag, { timeout: 20000 });
    const answer = await page.evaluate((tag) => window.answers.find((a) => a.tag === tag), tag);
    return { ...answer, ms: Date.now() - started };
  };
  const get = (url, timeoutSeconds = 5) => request('harness_get', [url, timeoutSeconds]);
  const post = (url, body, timeoutSeconds = 10) => request('harness_post', [url, body, timeoutSeconds]);

  for (const [status, isError] of [[200, false], [204, false], [301, true], [404, true], [503, true]]) {
    const a = await get(`${own.url}/status/${status}`);
    expect(`own origin, status ${status}: ${isError ? 'an error' : 'a success'} with that status`,
           a.isError === isError && a.status === status, a);
  }
  for (const route of ['/status/204', '/status/404', '/cors/status/204']) {
    const a = await get(`${other.url}${route}`);
    expect(`another origin ${route}: no-cors, its opaque answer a success with status 0`, !a.isError && a.status === 0, a);
  }
  let a = await get(`${closed.url}/generate_204`);
  expect('nothing listening: an error with status 0', a.isError && a.status === 0, a);
  // The time-outs run on the page's clock, paused here and moved on by hand: the answer
  // must not come at 999 ms and must come at 1 s, however busy the machine is.
  await page.clock.install();
  await page.clock.pauseAt(Date.now() + 60000);
  for (const origin of [own.url, other.url]) {
    const name = origin === own.url ? 'own' : 'another';
    const tag = ++lastTag;
    const heldBefore = held.length;
    await page.evaluate(([tag, url]) => Module.ccall('harness_get', null, ['number', 'string', 'number'], [tag, url, 1]),
                        [tag, `${origin}/held`]);
    await waitFor(() => held.length > heldBefore);
    await page.clock.runFor(999);
    const early = await page.evaluate((tag) => window.answers.some((a) => a.tag === tag), tag);
    await page.clock.runFor(1);
    // The answer reaches the page at its next frame, which the paused clock also holds.
    const answerOf = (tag) => page.evaluate((tag) => window.answers.find((a) => a.tag === tag) || null, tag);
    for (let frame = 0; frame < 60 && !(a = await answerOf(tag)); frame++) await page.clock.runFor(17);
    expect(`a 1 s time-out (${name} origin): no answer at 999 ms, an error at 1 s`,
           !early && a.isError && a.errorText.includes('1 s'), a);
  }
  await page.clock.resume();
  a = await get('file:///etc/passwd');
  expect('a file address is refused', a.isError && a.errorText.includes('not an http'), a);
  const fetchedBefore = seen.filter((r) => r.url === '/status/200').length;
  await get(`${own.url}/status/200`);
  expect('a cacheable answer is fetched again', seen.filter((r) => r.url === '/status/200').length === fetchedBefore + 1,
         seen.length);

  const body = JSON.stringify({ event: 'ChaseLevelEvent', time: 1 });
  a = await post(`${own.url}/collect`, body);
  let got = seen.filter((r) => r.url === '/collect');
  expect('a post to the own origin: 200, its body as JSON', !a.isError && a.status === 200 && got.length === 1 &&
         got[0].body === body && got[0].type === 'application/json', { a, got });
  a = await post(`${other.url}/cors/collect`, body);
  got = seen.filter((r) => r.url === '/cors/collect');
  expect('a post to another origin that answers CORS: 200 after its preflight', !a.isError && a.status === 200 &&
         got.some((r) => r.method === 'OPTIONS') && got.some((r) => r.method === 'POST' && r.body === body), { a, got });
  a = await post(`${other.url}/collect`, body);
  expect('a post to another origin without CORS: an error', a.isError, a);

  await context.setOffline(true);
  const countBefore = seen.length;
  a = await get(`${other.url}/status/204`);
  expect('navigator.onLine false: a probe fails at once', a.isError && a.errorText.includes('offline') && a.ms < 500, a);
  a = await post(`${own.url}/collect`, body);
  expect('navigator.onLine false: a post fails at once', a.isError && a.errorText.includes('offline'), a);
  await context.setOffline(false);
  expect('navigator.onLine false: nothing was sent', seen.length === countBefore, seen.slice(countBefore));
  a = await get(`${other.url}/status/204`);
  expect('online again: a success', !a.isError, a);

  // A post to a slow collector, then the page is hidden.
  const postThenHide = async (url, name) => {
    const tag = ++lastTag;
    const reportBody = JSON.stringify({ event: 'ChaseLevelEvent', name });
    const started = Date.now();
    await page.evaluate(([tag, url, reportBody]) => {
      Module.ccall('harness_post', null, ['number', 'string', 'string', 'number'], [tag, url, reportBody, 10]);
      Module.ccall('harness_page_hidden', null, [], []);
    }, [tag, url, reportBody]);
    await page.waitForFunction((tag) => window.answers.some((a) => a.tag === tag), tag, { timeout: 20000 });
    const answer = await page.evaluate((tag) => window.answers.find((a) => a.tag === tag), tag);
    await sleep(500);
    return { answer: { ...answer, ms: Date.now() - started }, got: seen.filter((r) => r.body === reportBody) };
  };
  let hidden = await postThenHide(`${own.url}/collect/slow`, 'keepalive');
  expect('keepalive honoured: no beacon, the post is answered by its fetch and arrives once',
         !hidden.answer.isError && hidden.answer.status === 200 && hidden.got.length === 1, hidden);
  await page.evaluate(() => delete Request.prototype.keepalive);  // as a browser without keepalive
  hidden = await postThenHide(`${own.url}/collect/slow`, 'own');
  expect('keepalive ignored, own origin: beaconed as JSON at once, a success with status 0',
         !hidden.answer.isError && hidden.answer.status === 0 && hidden.answer.ms < 2500 &&
         hidden.got.some((r) => r.type === 'application/json'), hidden);
  hidden = await postThenHide(`${other.url}/cors/collect/slow`, 'other');
  expect('keepalive ignored, another origin: beaconed as plain text, which needs no preflight',
         !hidden.answer.isError && hidden.answer.status === 0 &&
         hidden.got.some((r) => (r.type || '').startsWith('text/plain')), hidden);

  const tag = ++lastTag;
  await page.evaluate(([tag, url]) => {
    Module.ccall('harness_get', null, ['number', 'string', 'number'], [tag, url, 5]);
    Module.ccall('harness_destroy_client', null, [], []);
  }, [tag, `${own.url}/slow/200`]);
  await sleep(700);
  expect('a client destroyed first drops its answer',
         !(await page.evaluate((tag) => window.answers.some((a) => a.tag === tag), tag)), null);

  held.forEach((release) => release());
  await browser.close();
  own.server.close();
  other.server.close();
  console.log(failures ? `fetch client: ${failures} failed` : 'fetch client: every case passed');
  process.exit(failures ? 1 : 0);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
