// A classic WebDriver client over HTTP, enough to drive WebKitGTK's WebKitWebDriver: one
// session, its navigation, scripts, screenshots and a real pointer (a user gesture to the page).
'use strict';

const { spawn } = require('node:child_process');
const net = require('node:net');

// A free port on the loopback, for the driver to listen on.
function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

class WebDriverError extends Error {}

class WebDriverSession {
  constructor(base, id) {
    this.base = base;
    this.id = id;
  }

  async command(method, path, body) {
    const response = await fetch(`${this.base}/session/${this.id}${path}`, {
      method,
      headers: { 'Content-Type': 'application/json; charset=utf-8' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = await response.json();
    if (!response.ok) throw new WebDriverError(`${method} ${path}: ${answer.value.error}: ${answer.value.message}`);
    return answer.value;
  }

  navigate(url) {
    return this.command('POST', '/url', { url });
  }

  url() {
    return this.command('GET', '/url');
  }

  back() {
    return this.command('POST', '/back', {});
  }

  refresh() {
    return this.command('POST', '/refresh', {});
  }

  // Runs `script` (a function body) with `args`; answers what it returns (a promise is awaited).
  execute(script, args = []) {
    return this.command('POST', '/execute/sync', { script, args });
  }

  async screenshot() {
    return Buffer.from(await this.command('GET', '/screenshot'), 'base64');
  }

  setWindowRect(rect) {
    return this.command('POST', '/window/rect', rect);
  }

  // A press and release of the primary mouse button at a point of the viewport.
  click(x, y) {
    const at = { type: 'pointerMove', duration: 0, origin: 'viewport', x: Math.round(x), y: Math.round(y) };
    return this.command('POST', '/actions', {
      actions: [
        {
          type: 'pointer',
          id: 'mouse',
          parameters: { pointerType: 'mouse' },
          actions: [at, { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }],
        },
      ],
    });
  }

  async close() {
    await fetch(`${this.base}/session/${this.id}`, { method: 'DELETE' }).catch(() => {});
  }
}

// Starts `driver` (an executable speaking WebDriver) and opens a session with `capabilities`.
// Answers { session, stop() }: stop ends the session and the driver.
async function startWebDriver(driver, capabilities) {
  const port = await freePort();
  const child = spawn(driver, [`--port=${port}`], { stdio: ['ignore', 'ignore', 'inherit'] });
  const exited = new Promise((resolve) => child.once('exit', resolve));
  const base = `http://127.0.0.1:${port}`;
  const stop = async () => {
    if (child.exitCode === null) child.kill();
    await exited;
  };
  try {
    for (let attempt = 0; ; ++attempt) {
      try {
        const response = await fetch(`${base}/status`);
        if ((await response.json()).value.ready) break;
      } catch (error) {
        if (child.exitCode !== null || attempt > 200) throw new WebDriverError(`${driver} did not start: ${error}`);
      }
      await new Promise((resolve) => setTimeout(resolve, 25));
    }
    const response = await fetch(`${base}/session`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json; charset=utf-8' },
      body: JSON.stringify({ capabilities: { alwaysMatch: capabilities } }),
    });
    const answer = await response.json();
    if (!response.ok) throw new WebDriverError(`new session: ${answer.value.message}`);
    const session = new WebDriverSession(base, answer.value.sessionId);
    return {
      session,
      stop: async () => {
        await session.close();
        await stop();
      },
    };
  } catch (error) {
    await stop();
    throw error;
  }
}

module.exports = { startWebDriver };
