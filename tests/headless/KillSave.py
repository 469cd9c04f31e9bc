#!/usr/bin/env python3
"""Kills the game with SIGKILL at random instants while a bot wins runs, and
checks after every kill that the save file is whole and that the coin total
and the high score never went backwards (nor were lost).

    KillSave.py BIGBUMP WORKDIR [--kills 300] [--lanes 4] [--seed 1]

Each lane is a profile folder played again and again by a greedy bot: a run is
started, killed at a random instant up to --window seconds later, and the
stored values are read back before the next start. Standard library only.
"""
import argparse
import os
import random
import shutil
import signal
import subprocess
import sys
import threading
import time

KEYS = ('CurrentCOINS', 'CurrentHIGHXP')


def read_store(folder):
    """The stored values, or an error when the file is not a whole store."""
    path = os.path.join(folder, 'prefs.txt')
    if not os.path.exists(path):
        return {}, None
    text = open(path, 'rb').read().decode('utf-8', 'replace')
    lines = text.split('\n')
    if lines[0] != 'bigbump-prefs 1' or lines[-2:] != ['end', '']:
        return None, 'not a whole store file: %r' % text[-80:]
    values = {}
    for line in lines[1:-2]:
        key, _, value = line.partition('=')
        values[key] = int(value)
    return values, None


def lane(args, n, kills, failures, banked):
    rng = random.Random('%d/%d' % (args.seed, n))
    folder = os.path.join(args.work, 'lane%d' % n)
    env = dict(os.environ, SDL_VIDEODRIVER='offscreen', SDL_AUDIODRIVER='dummy')
    last = {k: 0 for k in KEYS}
    for k in range(kills):
        p = subprocess.Popen([args.bin, '--headless', '--bot', 'greedy', '--frames', '100000000', '--profile', folder],
                             env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(rng.uniform(0.02, args.window))
        p.send_signal(signal.SIGKILL)
        p.wait()
        values, error = read_store(folder)
        aside = [f for f in os.listdir(folder) if 'corrupt' in f] if os.path.isdir(folder) else []
        if error or aside:
            failures.append('lane %d kill %d: %s' % (n, k, error or 'a file was moved aside: %s' % aside))
            return
        for key in KEYS:
            now = values.get(key, 0)
            if now < last[key]:
                failures.append('lane %d kill %d: %s went back from %d to %d' % (n, k, key, last[key], now))
                return
            last[key] = now
    banked.append(last['CurrentCOINS'])


def time_to_bank(args):
    """Seconds of wall time from start to the first banked win, played by all
    the lanes at once as the test will: on a slow or busy machine the kill
    window must reach past it, or no kill would ever land after a bank."""
    env = dict(os.environ, SDL_VIDEODRIVER='offscreen', SDL_AUDIODRIVER='dummy')
    folders = [os.path.join(args.work, 'calibrate%d' % n) for n in range(args.lanes)]
    started = time.monotonic()
    runs = [subprocess.Popen([args.bin, '--headless', '--bot', 'greedy', '--frames', '100000000', '--profile', f],
                             env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL) for f in folders]
    took = None
    while took is None and time.monotonic() - started < 120:
        time.sleep(0.01)
        for f in folders:
            values, _ = read_store(f)
            if values and values.get('CurrentCOINS', 0) > 0:
                took = time.monotonic() - started
                break
    for p in runs:
        p.kill()
        p.wait()
    for f in folders:
        shutil.rmtree(f, ignore_errors=True)
    return took


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('bin')
    ap.add_argument('work')
    ap.add_argument('--kills', type=int, default=300, help='kills in all, shared among the lanes')
    ap.add_argument('--lanes', type=int, default=4)
    ap.add_argument('--window', type=float, default=0.8, help='latest kill, seconds after the start')
    ap.add_argument('--seed', type=int, default=1)
    args = ap.parse_args()
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    failures, banked = [], []
    took = time_to_bank(args)
    if took is None:
        print('the bot banked no win within 120 s; nothing can be tested')
        return 1
    if args.window < 2 * took:
        print('a win banks %.2f s after the start here; kills land up to %.2f s' % (took, 2 * took))
        args.window = 2 * took
    per_lane = (args.kills + args.lanes - 1) // args.lanes
    started = time.monotonic()
    threads = [threading.Thread(target=lane, args=(args, n, per_lane, failures, banked)) for n in range(args.lanes)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    print('%d kills in %d lanes in %.1f s; coins banked per lane: %s' %
          (per_lane * args.lanes, args.lanes, time.monotonic() - started, sorted(banked)))
    for f in failures:
        print(f)
    # The bot must really have banked won runs, or nothing was tested.
    if not failures and (len(banked) < args.lanes or min(banked) <= 0):
        print('no lane banked a won run')
        return 1
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
