// The match reports of the page reach a collector on 127.0.0.1 that was down when they were
// made, even after the page is closed and opened again: each once by its id, in the order
// they were made.
'use strict';

const assert = require('node:assert/strict');
const http = require('node:http');
const { test } = require('node:test');

const {
  LOAD_TIMEOUT_MS,
  builtPageInBrowser,
  newPhone,
  agreedEarlier,
  openPage,
  tapWidget,
  waitFor,
  waitForScene,
  waitForWidget,
} = require('./support/phone');

const LEVEL_2 = '?level=2&connectivity-check=never';

const shared = builtPageInBrowser();

// A collector on another origin, as a real one is: it answers CORS and keeps every event
// posted to it, repeats included.
class Collector {
  constructor(port) {
    this.port = port;
    this.events = [];
  }

  // A port nothing listens on: the collector is down until start().
  static async onFreePort() {
    const probe = http.createServer();
    await new Promise((resolve) => probe.listen(0, '127.0.0.1', resolve));
    const { port } = probe.address();
    await new Promise((resolve) => probe.close(resolve));
    return new Collector(port);
  }

  get url() {
    return `http://127.0.0.1:${this.port}/events`;
  }

  start() {
    this.server = http.createServer((request, response) => {
      response.setHeader('Access-Control-Allow-Origin', '*');
      response.setHeader('Access-Control-Allow-Headers', 'content-type');
      response.setHeader('Access-Control-Allow-Methods', 'POST');
      let body = '';
      request.on('data', (chunk) => (body += chunk));
      request.on('end', () => {
        if (request.method === 'POST') this.events.push(JSON.parse(body));
        response.writeHead(request.method === 'POST' ? 200 : 204);
        response.end();
      });
    });
    return new Promise((resolve) => this.server.listen(this.port, '127.0.0.1', resolve));
  }

  stop() {
    return this.server ? new Promise((resolve) => this.server.close(resolve)) : Promise.resolve();
  }

  // What a collector that drops repeats keeps: the ids in the order they first came.
  idsTaken() {
    return [...new Set(this.events.map((event) => event.id))];
  }
}

// A file of the data folder as IndexedDB holds it, or null.
function storedText(page, file) {
  return page.evaluate(
    (wanted) =>
      new Promise((resolve) => {
        const opened = indexedDB.open('/idb');
        opened.onerror = () => resolve(null);
        opened.onsuccess = () => {
          const database = opened.result;
          if (!database.objectStoreNames.contains('FILE_DATA')) return resolve(null);
          const read = database.transaction('FILE_DATA').objectStore('FILE_DATA').get(wanted);
          read.onsuccess = () => resolve(read.result ? new TextDecoder().decode(read.result.contents) : null);
          read.onerror = () => resolve(null);
        };
      }),
    file,
  );
}

function eventIds(text) {
  return (text ?? '')
    .split('\n')
    .filter((line) => line !== '')
    .map((line) => JSON.parse(line).id);
}

// Level 2 from the main menu, given up through the back dialog: one match report.
async function abandonLevel2(page) {
  const clock = await waitForWidget(page, 'ChaseTimeObj', LOAD_TIMEOUT_MS);
  // Back is the game's from the player's first touch on (the page's guard entry needs one).
  await page.touchscreen.tap(clock.x, clock.y);
  await page.goBack();
  await tapWidget(page, 'YesButton');
  await waitForScene(page, 'MainMenuScene');
}

test('reports made while the collector is down reach it once it is up, after the page is opened again', async () => {
  const collector = await Collector.onFreePort();
  const context = await newPhone(shared.browser);
  // A player who agreed on an earlier visit, on a build whose collector is set.
  await agreedEarlier(context, { analyticsCollectorUrl: collector.url });
  try {
    const page = await openPage(context, `${shared.server.url}${LEVEL_2}`);
    await abandonLevel2(page);
    await tapWidget(page, 'PlayButton');
    await abandonLevel2(page);
    await waitFor(page, 'both reports kept for the collector', async () => {
      return eventIds(await storedText(page, '/idb/data/analytics-outbox.jsonl')).length === 2;
    });
    const made = eventIds(await storedText(page, '/idb/data/analytics.jsonl'));
    assert.equal(made.length, 2);

    // The game starts again, on the menu this time.
    await page.goto(shared.server.url);
    await waitForScene(page, 'MainMenuScene');
    await collector.start();
    await waitFor(page, 'the collector to take both', async () => collector.idsTaken().length >= 2, LOAD_TIMEOUT_MS);
    assert.deepEqual(collector.idsTaken(), made, 'every report, once by id, oldest first');
    assert.ok(collector.events.every((event) => event.event === 'ChaseLevelEvent'));
    await waitFor(page, 'the outbox emptied in IndexedDB', async () => {
      return (await storedText(page, '/idb/data/analytics-outbox.jsonl')) === '';
    });
  } finally {
    await context.close();
    await collector.stop();
  }
});
