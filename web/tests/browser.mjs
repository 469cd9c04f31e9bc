// What the browser tests share: the web build served on a free local port, and Debian's Chromium
// started headless with software WebGL 2 and driven through puppeteer-core.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {spawn} from 'node:child_process';
import puppeteer from 'puppeteer-core';

const here = path.dirname(new URL(import.meta.url).pathname);
export const webDir = process.env.BIGBUMP_WEB || path.join(here, '..', '..', 'build-web');

// Chromium from PATH, or BIGBUMP_CHROMIUM.
export function chromiumPath() {
  if (process.env.BIGBUMP_CHROMIUM) return process.env.BIGBUMP_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const p = path.join(dir, name);
      if (fs.existsSync(p)) return p;
    }
  }
  throw new Error('no chromium on PATH (set BIGBUMP_CHROMIUM)');
}

// Serves the build (web/serve.mjs) on a port the system picks; resolves to {url, stop}.
export function serve() {
  return new Promise((resolve, reject) => {
    const child = spawn(process.execPath, [path.join(here, '..', 'serve.mjs'), webDir, '0'], {stdio: ['ignore', 'pipe', 'inherit']});
    let text = '';
    child.stdout.on('data', (d) => {
      text += d;
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(text);
      if (m) resolve({url: m[0], stop: () => child.kill()});
    });
    child.on('exit', (code) => reject(new Error('the server ended with ' + code)));
  });
}

export async function launch() {
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'bigbump-chromium-'));
  const args = [
    '--headless=new', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--ignore-gpu-blocklist', '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--disable-quic', '--autoplay-policy=no-user-gesture-required',
    // A page in the background must still get its animation frames.
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding', '--disable-backgrounding-occluded-windows',
  ];
  // Chromium refuses to start as root without this; a user's run keeps the sandbox.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: chromiumPath(), args, userDataDir, headless: true, protocolTimeout: 600000});
  const close = async () => {
    await browser.close();
    fs.rmSync(userDataDir, {recursive: true, force: true});
  };
  return {browser, close};
}

// Opens the page with these program options; collects its console lines.
export async function openGame(browser, url, args, viewport = {width: 540, height: 960, deviceScaleFactor: 1, hasTouch: false}) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const lines = [];
  const problems = [];
  page.on('console', (m) => lines.push(m.text()));
  page.on('pageerror', (e) => problems.push(String(e.stack || e)));
  const query = args.length ? '?args=' + encodeURIComponent(args.join(' ')) : '';
  await page.goto(url + query, {waitUntil: 'load'});
  return {page, lines, problems};
}

// Waits until fn(lines) is true, or fails after ms.
export async function waitFor(what, fn, ms, step = 250) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    if (await fn()) return;
    await new Promise((r) => setTimeout(r, step));
  }
  throw new Error('timed out waiting for ' + what);
}

export const traceLines = (lines) => lines.filter((l) => l.startsWith('{"frame":'));
