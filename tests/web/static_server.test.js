// The server `scripts/run --web` starts (support/static_server.js run as a program): the built
// page gzipped for a browser that takes it, as it is for one that does not, the types the
// browser needs, and a clear refusal of an address it cannot have.
'use strict';

const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const net = require('node:net');
const path = require('node:path');
const zlib = require('node:zlib');
const { after, before, test } = require('node:test');

const BUILT_PAGE = path.resolve(__dirname, '../../build/web');
const SERVER = path.join(__dirname, 'support/static_server.js');

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer().once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// The server as scripts/run starts it.
function startServer(port) {
  const child = spawn(process.execPath, [SERVER, BUILT_PAGE, '127.0.0.1', String(port)]);
  child.stderrText = '';
  child.stderr.on('data', (chunk) => (child.stderrText += chunk));
  child.exited = new Promise((resolve) => child.once('exit', (code) => resolve(code)));
  return child;
}

// Resolves to the server's first line, which it writes once it serves.
function firstLine(child) {
  return new Promise((resolve, reject) => {
    let said = '';
    child.stdout.on('data', (chunk) => {
      said += chunk;
      if (said.includes('\n')) resolve(said);
    });
    child.exited.then((code) => reject(new Error(`the server exited with ${code}: ${child.stderrText}`)));
  });
}

function get(port, address, headers = {}) {
  return new Promise((resolve, reject) => {
    http
      .get({ host: '127.0.0.1', port, path: address, headers }, (response) => {
        const chunks = [];
        response.on('data', (chunk) => chunks.push(chunk));
        response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
      })
      .once('error', reject);
  });
}

let port;
let server;

before(async () => {
  port = await freePort();
  server = startServer(port);
  assert.match(await firstLine(server), new RegExp(`serving .* on http://127\\.0\\.0\\.1:${port}/`));
});

after(async () => {
  server?.kill();
  await server?.exited;
});

test('a browser that takes gzip gets every file gzipped, with the type it needs', async () => {
  const cases = [
    { address: '/', file: 'index.html', type: /^text\/html/ },
    { address: '/cornered.wasm', file: 'cornered.wasm', type: /^application\/wasm$/ },
    { address: '/cornered.data', file: 'cornered.data', type: /^application\/octet-stream$/ },
    { address: '/cornered.js', file: 'cornered.js', type: /^text\/javascript/ },
  ];
  for (const c of cases) {
    const answer = await get(port, c.address, { 'Accept-Encoding': 'gzip, deflate, br' });
    const raw = fs.readFileSync(path.join(BUILT_PAGE, c.file));
    assert.equal(answer.status, 200, c.address);
    assert.match(answer.headers['content-type'], c.type, c.address);
    assert.equal(answer.headers['content-encoding'], 'gzip', c.address);
    assert.ok(answer.body.length < raw.length, `${c.address}: ${answer.body.length} of ${raw.length} bytes`);
    assert.deepEqual(zlib.gunzipSync(answer.body), raw, c.address);
  }
});

test('a client that takes no gzip gets the files as they are', async () => {
  const answer = await get(port, '/cornered.wasm');
  assert.equal(answer.status, 200);
  assert.equal(answer.headers['content-encoding'], undefined);
  assert.deepEqual(answer.body, fs.readFileSync(path.join(BUILT_PAGE, 'cornered.wasm')));
  assert.equal((await get(port, '/no-such-file')).status, 404);
});

test('an address already in use ends the server with status 2 and says why', async () => {
  const second = startServer(port);
  assert.equal(await second.exited, 2);
  assert.match(second.stderrText, new RegExp(`cannot serve on 127\\.0\\.0\\.1:${port} .*EADDRINUSE`));
});
