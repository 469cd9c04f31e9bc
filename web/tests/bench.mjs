// The web build's frame rate and frame time, beside the desktop build's, measured in one go:
//   scripts/web.sh bench
// 1. In headless Chromium (software WebGL 2, SwiftShader) at 540x960: the greedy bot plays Level_1
//    and the page's animation frames and the game's frames are counted over 10 s of the run.
// 2. The desktop build drawing the same run in a 540x960 window on software GL (Mesa's llvmpipe,
//    under xvfb-run), 600 frames: the frame rate it prints.
// 3. Headless (no drawing), the same 2400 frames of Level_1 with the greedy bot, native and under
//    Node, each its best of three: the ms per frame the program prints.
import path from 'node:path';
import os from 'node:os';
import fs from 'node:fs';
import {spawnSync} from 'node:child_process';
import {serve, launch, openGame, waitFor, traceLines, webDir} from './browser.mjs';

const here = path.dirname(new URL(import.meta.url).pathname);
const root = path.join(here, '..', '..');
const native = process.env.BIGBUMP_NATIVE || path.join(root, 'build', 'app', 'bigbump');
const seconds = Number(process.env.BENCH_SECONDS || 10);

const server = await serve();
const {browser, close} = await launch();
let page;
try {
  const game = await openGame(browser, server.url, ['--bot', 'greedy', '--seed', '3', '--scene', 'Level_1', '--trace', '-']);
  page = game.page;
  await waitFor('the run to start', () => traceLines(game.lines).some((l) => l.includes('"state":"inGame"')), 60000);
  const sample = () => page.evaluate(() => ({t: performance.now(), page: bigbumpPage.animationFrames, game: bigbumpPage.gameFrames(), step: Module._bigbump_frame_ms()}));
  const a = await sample();
  await new Promise((r) => setTimeout(r, seconds * 1000));
  const b = await sample();
  const dt = (b.t - a.t) / 1000;
  const fps = (b.game - a.game) / dt;
  console.log(`browser 540x960 (SwiftShader): ${fps.toFixed(1)} game frames/s, ${(1000 / fps).toFixed(2)} ms a frame; ` +
              `${b.page - a.page} animation frames showed ${b.game - a.game} game frames in ${dt.toFixed(1)} s; ` +
              `the program's own part ${((b.step - a.step) / (b.game - a.game)).toFixed(2)} ms a frame`);
} finally {
  await close();
  server.stop();
}

const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'bigbump-bench-'));
{
  const r = spawnSync('xvfb-run', ['-a', '-s', '-screen 0 1280x1024x24', native, '--frames', '600', '--bot', 'greedy',
    '--seed', '3', '--scene', 'Level_1', '--profile', path.join(tmp, 'drawn')], {encoding: 'utf8', env: {...process.env, SDL_AUDIODRIVER: 'dummy'}});
  const m = /([\d.]+) frames a second/.exec(r.stdout + r.stderr);
  console.log(m ? `desktop 540x960 window (llvmpipe, Xvfb): ${m[1]} frames/s, ${(1000 / Number(m[1])).toFixed(2)} ms a frame`
                : `desktop window: not measured (${r.error ? r.error.message : r.stderr.trim().split('\n').pop()})`);
}
const options = ['--headless', '--bot', 'greedy', '--seed', '3', '--scene', 'Level_1', '--frames', '2400'];
function best(name, cmd, args) {
  let ms = Infinity;
  for (let i = 0; i < 3; i++) {
    const r = spawnSync(cmd, [...args, ...options, '--profile', path.join(tmp, `${name}${i}`)],
      {encoding: 'utf8', env: {...process.env, SDL_AUDIODRIVER: 'dummy'}});
    const m = /([\d.]+) ms per frame/.exec(r.stdout);
    if (r.status !== 0 || !m) throw new Error(`${name}: ${r.stderr}`);
    ms = Math.min(ms, Number(m[1]));
  }
  return ms;
}
const desktop = best('native', native, []);
const web = best('node', process.execPath, ['--no-experimental-fetch', path.join(root, 'web', 'node-run.cjs'), webDir]);
console.log(`headless Level_1, greedy bot, 2400 frames: native ${desktop.toFixed(3)} ms a frame, ` +
            `web build under Node ${web.toFixed(3)} ms a frame (${(web / desktop).toFixed(1)}x)`);
fs.rmSync(tmp, {recursive: true, force: true});
