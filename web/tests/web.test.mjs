// The web build in a real browser (Debian's Chromium, headless, software WebGL 2) and under Node.
// Run by scripts/web.sh test, after the build; BIGBUMP_WEB is the build, BIGBUMP_NATIVE the
// desktop program whose trace the Node build must equal.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {spawnSync} from 'node:child_process';
import {serve, launch, openGame, waitFor, traceLines, webDir} from './browser.mjs';

const here = path.dirname(new URL(import.meta.url).pathname);
const root = path.join(here, '..', '..');
const native = process.env.BIGBUMP_NATIVE || path.join(root, 'build', 'app', 'bigbump');
const shots = path.join(webDir, 'screenshots');

const won = (l) => l.includes('"kind":"state","state":"gameOver","result":true');
const started = (l) => l.includes('"kind":"state","state":"inGame"');
const coinsSet = (lines) => {
  const sets = traceLines(lines).filter((l) => l.includes('"op":"set","key":"CurrentCOINS"'));
  return sets.length ? JSON.parse(sets[sets.length - 1]).value : null;
};

test('the Node build writes the native trace, byte for byte, through Level_1 and its finale', () => {
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'bigbump-trace-'));
  const options = ['--headless', '--bot', 'greedy', '--seed', '3', '--scene', 'Level_1', '--frames', '2400'];
  const run = (cmd, args, name) => {
    const r = spawnSync(cmd, [...args, ...options, '--profile', path.join(tmp, name), '--trace', path.join(tmp, name + '.jsonl')],
      {encoding: 'utf8', env: {...process.env, SDL_AUDIODRIVER: 'dummy'}});
    assert.equal(r.status, 0, `${name}: ${r.stderr}`);
    return fs.readFileSync(path.join(tmp, name + '.jsonl'), 'utf8');
  };
  const desktop = run(native, [], 'native');
  const web = run(process.execPath, ['--no-experimental-fetch', path.join(root, 'web', 'node-run.cjs'), webDir], 'node');
  const lines = desktop.split('\n');
  assert.ok(lines.some((l) => l.includes('"kind":"finale","op":"Landed"')), 'the run reaches the finale');
  assert.ok(lines.some(won), 'the bot wins');
  if (web !== desktop) {
    const other = web.split('\n');
    const i = lines.findIndex((l, k) => l !== other[k]);
    assert.fail(`the traces part at line ${i + 1}:\n native: ${lines[i]}\n node:   ${other[i]}`);
  }
  fs.rmSync(tmp, {recursive: true, force: true});
});

test('in the browser the greedy bot wins Level_1, every animation frame shows a game frame, and a reload keeps the coins', async () => {
  const server = await serve();
  const {browser, close} = await launch();
  try {
    const {page, lines, problems} = await openGame(browser, server.url, ['--bot', 'greedy', '--seed', '3', '--scene', 'Level_1', '--trace', '-']);
    await waitFor('the run to start', () => traceLines(lines).some(started), 60000);
    // The page's animation frames and the game's frames over a stretch of the run: one each.
    const frames = () => page.evaluate(() => ({page: bigbumpPage.animationFrames, game: bigbumpPage.gameFrames()}));
    const a = await frames();
    let b = a;
    await waitFor('60 game frames', async () => (b = await frames()).game - a.game >= 60, 120000, 50);
    const shown = b.page - a.page, played = b.game - a.game;
    assert.ok(Math.abs(shown - played) <= 1, `${shown} animation frames showed ${played} game frames`);

    await waitFor('the bot to win', () => traceLines(lines).some(won), 240000);
    const coins = coinsSet(lines);
    assert.ok(coins > 0, 'the win pays coins');
    // Stored in the browser once the frame that wrote them is over.
    await waitFor('the save to be stored', () => page.evaluate(() => {
      const s = Module.saves;
      return s.synced > 0 && !s.busy && !s.pending && !s.scheduled;
    }), 10000);
    assert.deepEqual(await page.evaluate(() => bigbumpPage.saveErrors), []);
    assert.deepEqual(problems, []);

    lines.length = 0;
    await page.goto(server.url + '?args=' + encodeURIComponent('--trace -'), {waitUntil: 'load'});
    await waitFor('the home screen', () => traceLines(lines).some((l) => l.includes('"state":"homeScreen"')), 60000);
    const read = traceLines(lines).find((l) => l.includes('"op":"get","key":"CurrentCOINS"'));
    assert.equal(JSON.parse(read).value, coins, 'the reloaded page has the coins of the win');
  } finally {
    await close();
    server.stop();
  }
});

// Where the lane's sand ends on the left and the right, along one row near the bottom of a
// screenshot: the follow camera keeps the runner in the middle, so the lane moves the other way.
// A knock flashes the screen for a few frames; a picture that shows no sand is taken again.
async function laneEdges(page, name) {
  for (let tries = 0; ; tries++) {
    const edges = await laneEdgesNow(page, name);
    if ((edges.left >= 0 && edges.right >= 0) || tries === 10) return edges;
    await gameFrames(page, 4);
  }
}

async function laneEdgesNow(page, name) {
  const png = await page.screenshot({encoding: 'base64'});
  fs.mkdirSync(shots, {recursive: true});
  fs.writeFileSync(path.join(shots, `touch-${name}.png`), Buffer.from(png, 'base64'));
  return page.evaluate(async (data, row) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + data;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, Math.round(img.height * row), img.width, 1).data;
    const sand = (x) => px[4 * x] > 200 && px[4 * x + 1] > 190 && px[4 * x + 2] > 150 && px[4 * x + 2] < 235;
    let left = -1, right = -1;
    for (let x = 0; x < img.width; x++) if (sand(x)) { if (left < 0) left = x; right = x; }
    return {left, right};
  }, png, 0.97);
}

// Waits until the game has played n more frames: the runner's moves are paced in game time, and
// a busy machine draws far fewer frames a second than an idle one.
async function gameFrames(page, n) {
  const start = await page.evaluate(() => bigbumpPage.gameFrames());
  await waitFor(`${n} game frames`, () => page.evaluate((s, k) => bigbumpPage.gameFrames() >= s + k, start, n), 30000, 10);
}

async function drag(page, fromX, toX, y) {
  await page.touchscreen.touchStart(fromX, y);
  const steps = 20;
  for (let i = 1; i <= steps; i++) {
    await page.touchscreen.touchMove(fromX + ((toX - fromX) * i) / steps, y);
    await gameFrames(page, 1);
  }
  await page.touchscreen.touchEnd();
  await gameFrames(page, 30);  // half a second of game time for the runner to get there
}

test("a finger's tap presses START and its drag steers the runner, through the browser's touch events", async () => {
  const server = await serve();
  const {browser, close} = await launch();
  try {
    const phone = {width: 540, height: 960, deviceScaleFactor: 1, hasTouch: true, isMobile: true};
    const {page, lines, problems} = await openGame(browser, server.url, ['--scene', 'Level_1', '--platform', 'phone', '--trace', '-'], phone);
    await waitFor('the home screen', () => traceLines(lines).some((l) => l.includes('"state":"homeScreen"')), 60000);
    await waitFor('the loader to go', () => traceLines(lines).some((l) => l.includes('"op":"hidden","object":"Loader"')), 20000);
    // START sits in the lower middle of the home screen.
    await page.touchscreen.tap(270, 730);
    await waitFor('START to be pressed', () => traceLines(lines).some(started), 10000);
    assert.ok(traceLines(lines).some((l) => l.includes('"op":"pressed","object":"Start Button"')));

    const before = await laneEdges(page, 'before');
    await drag(page, 150, 390, 800);  // to the right: the lane's right edge comes into view
    const right = await laneEdges(page, 'right');
    assert.ok(right.right < before.right - 60, `after a drag right the lane ends at ${right.right}, was ${before.right}`);
    await drag(page, 450, 30, 800);  // further to the left than it went right
    const left = await laneEdges(page, 'left');
    assert.ok(left.left > before.left + 60, `after a drag left the lane starts at ${left.left}, was ${before.left}`);
    // Dragging neither scrolled nor zoomed the page.
    assert.deepEqual(await page.evaluate(() => [window.scrollX, window.scrollY, window.visualViewport.scale]), [0, 0, 1]);
    assert.deepEqual(problems, []);
  } finally {
    await close();
    server.stop();
  }
});

test('on a phone the canvas is the largest 9:16 box the screen holds, drawn at the screen\'s pixel density', async () => {
  const server = await serve();
  const {browser, close} = await launch();
  fs.mkdirSync(shots, {recursive: true});
  try {
    for (const [name, w, h, dpr] of [['portrait', 390, 844, 3], ['landscape', 844, 390, 3], ['tablet', 820, 1180, 2]]) {
      const {page, lines} = await openGame(browser, server.url, ['--scene', 'Level_1', '--platform', 'phone', '--trace', '-'],
        {width: w, height: h, deviceScaleFactor: dpr, hasTouch: true, isMobile: true, isLandscape: w > h});
      await waitFor('the home screen', () => traceLines(lines).some((l) => l.includes('"op":"hidden","object":"Loader"')), 60000);
      const box = await page.evaluate(() => {
        const c = document.getElementById('canvas');
        const r = c.getBoundingClientRect();
        return {cssW: r.width, cssH: r.height, left: r.left, top: r.top, w: c.width, h: c.height};
      });
      const fitsWidth = Math.abs(box.cssW - w) <= 1, fitsHeight = Math.abs(box.cssH - h) <= 1;
      assert.ok(fitsWidth || fitsHeight, `${name}: ${box.cssW}x${box.cssH} touches neither side of ${w}x${h}`);
      assert.ok(box.cssW <= w + 0.5 && box.cssH <= h + 0.5, `${name}: the canvas overflows`);
      assert.ok(Math.abs(box.cssW / box.cssH - 9 / 16) < 0.01, `${name}: aspect ${box.cssW / box.cssH}`);
      assert.ok(Math.abs(box.w - box.cssW * dpr) <= dpr && Math.abs(box.h - box.cssH * dpr) <= dpr,
        `${name}: drawn at ${box.w}x${box.h} for ${box.cssW}x${box.cssH} CSS pixels at ${dpr}x`);
      await page.screenshot({path: path.join(shots, `phone-${name}.png`)});
      await page.close();
    }
  } finally {
    await close();
    server.stop();
  }
});
