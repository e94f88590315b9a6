// Serves a built page folder, as a static web host would: files by path, the types browsers
// need (wasm streaming insists on application/wasm), gzip for browsers that take it, ETags so
// a revalidation is a 304. The files are read and compressed once at the start, so no request
// waits for the compressor. For browsers without request routing the server can also answer
// the connectivity probe (/generate_204) and put a script of the test's at the top of
// index.html. The web tests and benchmarks serve the test page (build/web-test, the page with
// the autopilot and the hooks they call) on 127.0.0.1 with it, and `scripts/run --web` runs it
// as a program on the page players get (build/web):
//
//   node tests/web/support/static_server.js FOLDER HOST PORT
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const zlib = require('node:zlib');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.json': 'application/json',
};

// Every file under the folder by its address path ("/cornered.wasm").
function readFolder(root, pageScript) {
  const files = new Map();
  for (const entry of fs.readdirSync(root, { recursive: true, withFileTypes: true })) {
    if (!entry.isFile()) continue;
    const file = path.join(entry.parentPath ?? entry.path, entry.name);
    const address = `/${path.relative(root, file).split(path.sep).join('/')}`;
    let raw = fs.readFileSync(file);
    if (pageScript && address === '/index.html') {
      raw = Buffer.from(raw.toString().replace('<head>', `<head>\n  <script>${pageScript}</script>`));
    }
    files.set(address, {
      raw,
      gzip: zlib.gzipSync(raw, { level: 9 }),
      type: TYPES[path.extname(file)] || 'application/octet-stream',
      etag: `"${raw.length}-${fs.statSync(file).mtimeMs}"`,
    });
  }
  return files;
}

function addressOf(url) {
  try {
    const name = decodeURIComponent(new URL(url, 'http://host').pathname);
    return name.endsWith('/') ? `${name}index.html` : name;
  } catch {
    return null;
  }
}

// Resolves to { url, files, close() } once listening (by default on a free port of
// 127.0.0.1); rejects when the address cannot be had. Options: pageScript, the source of a
// script run first in index.html; answerProbe, whether /generate_204 answers 204.
function serveFolder(folder, { host = '127.0.0.1', port = 0, pageScript = '', answerProbe = false } = {}) {
  const files = readFolder(path.resolve(folder), pageScript);
  const server = http.createServer((request, response) => {
    const address = addressOf(request.url);
    if (answerProbe && address === '/generate_204') {
      response.writeHead(204, { 'Cache-Control': 'no-store' }).end();
      return;
    }
    const file = files.get(address);
    if (!file) {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
      return;
    }
    if (request.headers['if-none-match'] === file.etag) {
      response.writeHead(304, { ETag: file.etag }).end();
      return;
    }
    const gzip = /\bgzip\b/.test(request.headers['accept-encoding'] || '');
    const body = gzip ? file.gzip : file.raw;
    response.writeHead(200, {
      'Content-Type': file.type,
      'Content-Length': body.length,
      ...(gzip ? { 'Content-Encoding': 'gzip' } : {}),
      ETag: file.etag,
      'Cache-Control': 'no-cache',
      Vary: 'Accept-Encoding',
    });
    response.end(request.method === 'HEAD' ? undefined : body);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      resolve({
        url: `http://${host}:${server.address().port}/`,
        files,
        close: () =>
          new Promise((done) => {
            server.close(done);
            server.closeAllConnections();
          }),
      });
    });
  });
}

// The page players get, and the test build of it (scripts/build-web).
const PLAYERS_PAGE = path.resolve(__dirname, '../../../build/web');
const TEST_PAGE = path.resolve(__dirname, '../../../build/web-test');

module.exports = { PLAYERS_PAGE, TEST_PAGE, serveFolder };

if (require.main === module) {
  const [folder, host, port] = process.argv.slice(2);
  if (!folder || !host || !/^[0-9]+$/.test(port || '')) {
    console.error('usage: node static_server.js FOLDER HOST PORT');
    process.exit(2);
  }
  serveFolder(folder, { host, port: Number(port) }).then(
    (served) => console.log(`static_server: serving ${folder} on ${served.url}`),
    (error) => {
      console.error(`static_server: cannot serve on ${host}:${port} (${error.message})`);
      process.exit(2);
    },
  );
}
