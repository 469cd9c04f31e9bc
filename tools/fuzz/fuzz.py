#!/usr/bin/env python3
"""Mutation fuzzer of bigbump's content files and input scripts.

Each case copies the content folder, mutates one file (or adds a few), runs the
game headless on it under a time and a memory limit, and judges the run: the
game must exit 0 (the change was harmless) or 3 (bad content, with a one-line
message naming a file), never crash, hang, run out of memory or write a trace
line that is not JSON. Cases are numbered; case N of seed S is the same on every
machine, so any failure is reproduced by its seed and number alone.

    fuzz.py --bin build/app/bigbump --seed 1 --cases 10000          a long run
    fuzz.py --bin build/app/bigbump --replay tests/corpus           replay the corpus
    fuzz.py --bin build/app/bigbump --mode edit --cases 500          the editor: open, edit, save, reopen

In edit mode each case opens a scene (shipped, or mutated) in the editor,
applies a list of random commands (most of them sound, some not), saves, and
opens the saved file again: every run must exit 0 or 3, a refused edit must
leave the file as it was, and a saved file must read back and save again
without a change.

Failures are written as reproducers (the changed files and what was done) to
--save DIR, ready to be copied into tests/corpus. Standard library only.
"""
import argparse
import hashlib
import json
import os
import random
import resource
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

# Raw text that the JSON writer cannot produce: numbers beyond a double, deep nesting, bad bytes.
RAW_NUMBERS = ['1e999', '-1e999', '1e308', '-1e308', '1e-320', '3.5e38', '-3.5e38', '1e20', '-1e20', '1e-30',
               '9223372036854775808', '-9223372036854775809', '18446744073709551616', '4294967296',
               '2147483648', '-2147483649', '0', '-0', '-1', '0.0001', '123456789012345678901234567890']
OTHER_VALUES = [0, -1, 1.5, 'x', '', True, False, None, [], {}, [1, 2, 3], {'a': 1}, [[0, 0, 0]], 'templates/None']
BAD_BYTES = [b'\xff', b'\xfe\xff', b'\xc3', b'\xe2\x82', b'\xed\xa0\x80', b'\xc0\xaf', b'\x00', b'\xf5\x80\x80\x80']
MARK = '\u0001RAW%d\u0001'


class Doc:
    """A parsed file and the raw fragments to splice into its text."""

    def __init__(self, value):
        self.value = value
        self.raw = []

    def splice(self, fragment):
        self.raw.append(fragment)
        return MARK % (len(self.raw) - 1)

    def text(self):
        out = json.dumps(self.value, indent=1, ensure_ascii=False).encode('utf-8')
        for i, fragment in enumerate(self.raw):
            out = out.replace(json.dumps(MARK % i).encode('utf-8'), fragment)
        return out


def nodes(value, path=()):
    """Every (path, value) in a JSON tree, the root first."""
    yield path, value
    if isinstance(value, dict):
        for k, v in value.items():
            yield from nodes(v, path + (k,))
    elif isinstance(value, list):
        for i, v in enumerate(value):
            yield from nodes(v, path + (i,))


def put(root, path, new):
    if not path:
        return new
    parent = root
    for p in path[:-1]:
        parent = parent[p]
    parent[path[-1]] = new
    return root


def pick(rng, doc, want=None):
    found = [(p, v) for p, v in nodes(doc.value) if want is None or want(v)]
    return rng.choice(found) if found else None


# Mutations of one parsed file: each changes doc and returns a short description.
def m_wrong_type(rng, doc, ctx):
    path, _ = pick(rng, doc)
    new = rng.choice(OTHER_VALUES)
    doc.value = put(doc.value, path, json.loads(json.dumps(new)))
    return 'wrong type at %s: %s' % (list(path), json.dumps(new))


def m_number(rng, doc, ctx):
    hit = pick(rng, doc, lambda v: isinstance(v, (int, float)) and not isinstance(v, bool)) or pick(rng, doc)
    raw = rng.choice(RAW_NUMBERS)
    doc.value = put(doc.value, hit[0], doc.splice(raw.encode()))
    return 'number %s at %s' % (raw, list(hit[0]))


def m_deep(rng, doc, ctx):
    path, value = pick(rng, doc)
    depth = rng.choice([65, 100, 1000, 5000, 100000])
    inner = json.dumps(value if not isinstance(value, (dict, list)) else 0).encode()
    if rng.random() < 0.5:
        raw = b'[' * depth + inner + b']' * depth
    else:
        raw = b'{"a":' * depth + inner + b'}' * depth
    doc.value = put(doc.value, path, doc.splice(raw))
    return 'nesting %d deep at %s' % (depth, list(path))


def m_long_string(rng, doc, ctx):
    hit = pick(rng, doc, lambda v: isinstance(v, str)) or pick(rng, doc)
    n = rng.choice([300, 5000, 100000, 1000000])
    doc.value = put(doc.value, hit[0], 'A' * n)
    return 'string of %d at %s' % (n, list(hit[0]))


def m_drop(rng, doc, ctx):
    hit = pick(rng, doc, lambda v: isinstance(v, (dict, list)) and len(v) > 0)
    if not hit:
        return m_wrong_type(rng, doc, ctx)
    path, container = hit
    key = rng.choice(list(container.keys())) if isinstance(container, dict) else rng.randrange(len(container))
    del container[key]
    return 'dropped %r of %s' % (key, list(path))


def m_widen(rng, doc, ctx):
    hit = pick(rng, doc, lambda v: isinstance(v, list) and len(v) > 0)
    if not hit:
        return m_wrong_type(rng, doc, ctx)
    path, array = hit
    n = rng.choice([100, 10000, 300000])
    array.extend([array[rng.randrange(len(array))]] * n)
    return 'array at %s repeated %d times' % (list(path), n)


def m_missing_ref(rng, doc, ctx):
    def is_path(v):
        return isinstance(v, str) and '/' in v
    hit = pick(rng, doc, is_path)
    if hit:
        doc.value = put(doc.value, hit[0], hit[1] + '_missing')
        return 'missing file %s at %s' % (hit[1] + '_missing', list(hit[0]))
    hit = pick(rng, doc, lambda v: isinstance(v, int) and not isinstance(v, bool))
    if hit:
        doc.value = put(doc.value, hit[0], 987654)
        return 'dangling id at %s' % list(hit[0])
    return m_drop(rng, doc, ctx)


def m_bad_utf8(rng, doc, ctx):
    hit = pick(rng, doc, lambda v: isinstance(v, str)) or pick(rng, doc)
    bad = rng.choice(BAD_BYTES)
    doc.value = put(doc.value, hit[0], doc.splice(b'"ab' + bad + b'cd"'))
    return 'bytes %r in a string at %s' % (bad, list(hit[0]))


# Mutations of the raw text of the file.
def t_truncate(rng, text, ctx):
    at = rng.randrange(max(1, len(text)))
    return text[:at], 'cut at byte %d of %d' % (at, len(text))


def t_bytes(rng, text, ctx):
    at = rng.randrange(max(1, len(text)))
    bad = rng.choice(BAD_BYTES)
    return text[:at] + bad + text[at:], 'bytes %r at byte %d' % (bad, at)


TREE = [m_wrong_type, m_wrong_type, m_number, m_number, m_deep, m_long_string, m_drop, m_missing_ref, m_bad_utf8,
        m_widen]
TEXT = [t_truncate, t_bytes]


def template_paths(content):
    out = []
    for base, _, files in os.walk(os.path.join(content, 'templates')):
        for f in files:
            if f.endswith('.json'):
                out.append(os.path.relpath(os.path.join(base, f), content)[:-5])
    return sorted(out)


def targets(content):
    """The files a case may mutate, by kind."""
    build = json.load(open(os.path.join(content, 'build.json')))
    scenes = ['scenes/%s.json' % s for s in build.get('scenes', [])
              if os.path.exists(os.path.join(content, 'scenes', s + '.json'))]
    anims = sorted('animation/' + f for f in os.listdir(os.path.join(content, 'animation')) if f.endswith('.json'))
    return {
        'scene': scenes,
        'template': [t + '.json' for t in template_paths(content)],
        'build': ['build.json'],
        'settings': sorted('GameSOs/' + f for f in os.listdir(os.path.join(content, 'GameSOs')) if f.endswith('.json')),
        'animation': anims,
    }


def structural(rng, kind, content, files):
    """Mutations across files: template cycles and bombs. Returns a description or None."""
    templates = template_paths(content)
    if kind == 'template' and rng.random() < 0.3 and templates:
        a, b = rng.choice(templates), rng.choice(templates)
        for me, other in ((a, b), (b, a)):
            doc = json.loads(files.get(me + '.json') or open(os.path.join(content, me + '.json'), 'rb').read())
            objs = doc.setdefault('objects', [])
            root = next((o for o in objs if 'parent' not in o and 'id' in o), None)
            entry = {'id': 990001, 'name': 'Loop', 'template': other}
            if root is not None:
                entry['parent'] = root['id']
            objs.append(entry)
            files[me + '.json'] = json.dumps(doc).encode()
        return 'template cycle %s <-> %s' % (a, b)
    if kind == 'scene' and rng.random() < 0.3:
        levels = rng.choice([18, 20, 24])
        fan = rng.choice([2, 3])
        for k in range(levels):
            objs = [{'id': 1, 'name': 'B%d' % k}]
            if k + 1 < levels:
                objs += [{'id': 2 + i, 'parent': 1, 'template': 'templates/bomb_%d' % (k + 1)} for i in range(fan)]
            files['templates/bomb_%d.json' % k] = json.dumps({'objects': objs}).encode()
        scene = rng.choice(targets(content)['scene'])
        doc = json.loads(files.get(scene) or open(os.path.join(content, scene), 'rb').read())
        doc.setdefault('objects', []).append({'id': 990002, 'name': 'Bomb', 'template': 'templates/bomb_0'})
        files[scene] = json.dumps(doc).encode()
        return 'template bomb %d^%d in %s' % (fan, levels, scene)
    return None


def mutate_text(rng, text):
    """One mutation of a file's bytes; returns (bytes, description)."""
    if rng.random() < 0.2:
        return rng.choice(TEXT)(rng, text, None)
    doc = Doc(json.loads(text))
    what = rng.choice(TREE)(rng, doc, None)
    return doc.text(), what


def make_case(rng, content, script):
    """The files of one case: {relative path: bytes} over the content, plus an input script or None."""
    kinds = ['scene', 'scene', 'template', 'template', 'build', 'settings', 'animation', 'input']
    kind = rng.choice(kinds)
    files, inp = {}, None
    if kind == 'input':
        text, what = mutate_text(rng, open(script, 'rb').read())
        if rng.random() < 0.1:
            events = [{'frame': 100000 - i, 'key': 'D', 'down': i % 2 == 0} for i in range(100000)]
            text, what = json.dumps({'events': events}).encode(), '100000 events in reverse order'
        return kind, what, files, text
    what = structural(rng, kind, content, files)
    if what is None:
        rel = rng.choice(targets(content)[kind])
        text, what = mutate_text(rng, open(os.path.join(content, rel), 'rb').read())
        files[rel] = text
        what = '%s: %s' % (rel, what)
    return kind, what, files, inp


def limit(memory_mb):
    def apply():
        if memory_mb:
            resource.setrlimit(resource.RLIMIT_AS, (memory_mb << 20, memory_mb << 20))
        resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
    return apply


def run_case(args, work, files, script_text, prefs=None):
    """Builds the case's content folder and runs the game; returns (verdict or None, seconds, stderr)."""
    if os.path.exists(work):
        shutil.rmtree(work)
    content = os.path.join(work, 'content')
    shutil.copytree(args.content, content, copy_function=os.link)
    for rel, data in files.items():
        path = os.path.join(content, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        if os.path.exists(path):
            os.unlink(path)  # a link to the shipped file: never write through it
        with open(path, 'wb') as f:
            f.write(data)
    if prefs is not None:
        os.makedirs(os.path.join(work, 'profile'))
        with open(os.path.join(work, 'profile', 'prefs.txt'), 'wb') as f:
            f.write(prefs)
    trace = os.path.join(work, 'trace.jsonl')
    cmd = [args.bin, '--headless', '--frames', str(args.frames), '--content', content,
           '--profile', os.path.join(work, 'profile'), '--trace', trace]
    if script_text is not None:
        with open(os.path.join(work, 'input.json'), 'wb') as f:
            f.write(script_text)
        cmd += ['--input', os.path.join(work, 'input.json')]
    else:
        cmd += ['--bot', 'greedy']
    env = dict(os.environ, SDL_VIDEODRIVER='offscreen', SDL_AUDIODRIVER='dummy')
    env.setdefault('ASAN_OPTIONS', 'detect_leaks=0')  # leaks at exit are not what this looks for
    start = time.monotonic()
    try:
        p = subprocess.run(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=args.timeout,
                           preexec_fn=limit(args.memory))
    except subprocess.TimeoutExpired:
        return 'hang: still running after %g s' % args.timeout, time.monotonic() - start, b''
    seconds = time.monotonic() - start
    err = p.stderr
    if p.returncode < 0:
        return 'crash: signal %d' % -p.returncode, seconds, err
    if p.returncode not in (0, 3):
        return 'exit %d (only 0 and 3 are expected)' % p.returncode, seconds, err
    if p.returncode == 3:
        lines = [l for l in err.decode('utf-8', 'replace').splitlines() if l.startswith('bigbump: ')]
        if len(lines) != 1 or '.json' not in lines[0]:
            return 'exit 3 without a one-line message naming the file', seconds, err
    if os.path.exists(trace):
        with open(trace, 'rb') as f:
            for n, line in enumerate(f, 1):
                try:
                    json.loads(line.decode('utf-8'))
                except (UnicodeDecodeError, ValueError):
                    return 'trace line %d is not JSON' % n, seconds, err
    return None, seconds, err


def save(dirname, name, meta, files, script_text):
    out = os.path.join(dirname, name)
    os.makedirs(out, exist_ok=True)
    for rel, data in files.items():
        path = os.path.join(out, 'content', rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'wb') as f:
            f.write(data)
    if script_text is not None:
        with open(os.path.join(out, 'input.json'), 'wb') as f:
            f.write(script_text)
    with open(os.path.join(out, 'case.json'), 'w') as f:
        json.dump(meta, f, indent=1)
    return out


def load_corpus_entry(path):
    files = {}
    base = os.path.join(path, 'content')
    for d, _, names in os.walk(base):
        for n in names:
            full = os.path.join(d, n)
            files[os.path.relpath(full, base)] = open(full, 'rb').read()
    script = os.path.join(path, 'input.json')
    prefs = os.path.join(path, 'profile', 'prefs.txt')
    return (files, open(script, 'rb').read() if os.path.exists(script) else None,
            open(prefs, 'rb').read() if os.path.exists(prefs) else None)


def replay(args):
    failed = 0
    entries = sorted(e for e in os.listdir(args.replay) if os.path.isfile(os.path.join(args.replay, e, 'case.json')))
    for e in entries:
        meta = json.load(open(os.path.join(args.replay, e, 'case.json')))
        files, script, prefs = load_corpus_entry(os.path.join(args.replay, e))
        verdict, seconds, err = run_case(args, os.path.join(args.work, 'replay'), files, script, prefs)
        want = meta.get('expect')
        rc_ok = verdict is None
        if rc_ok and want == 3 and b'bigbump: ' not in err:
            verdict = 'expected bad content (exit 3), the game accepted it'
        print('%-40s %5.2f s  %s' % (e, seconds, verdict or 'ok'))
        if verdict:
            failed += 1
            sys.stdout.write(err.decode('utf-8', 'replace')[-2000:])
    print('%d of %d corpus cases failed' % (failed, len(entries)))
    return 1 if failed else 0


def fuzz(args):
    script = args.script
    verdict, seconds, err = run_case(args, os.path.join(args.work, 'baseline'), {}, None)
    if verdict:
        print('the shipped content itself fails: %s\n%s' % (verdict, err.decode('utf-8', 'replace')))
        return 1
    failures, slowest, exits = 0, (0.0, -1), {0: 0, 3: 0}
    started = time.monotonic()
    for n in range(args.first, args.first + args.cases):
        rng = random.Random('%d/%d' % (args.seed, n))
        kind, what, files, script_text = make_case(rng, args.content, script)
        verdict, seconds, err = run_case(args, os.path.join(args.work, 'case'), files, script_text)
        slowest = max(slowest, (seconds, n))
        if verdict is None:
            exits[3 if b'bigbump: ' in err else 0] += 1
            if args.verbose:
                print('case %d: %s: ok (%.2f s)' % (n, what, seconds))
            continue
        failures += 1
        digest = hashlib.sha1(repr(sorted(files.items())).encode() + (script_text or b'')).hexdigest()[:8]
        meta = {'seed': args.seed, 'case': n, 'kind': kind, 'mutation': what, 'found': verdict}
        where = save(args.save, '%s-%s' % (kind, digest), meta, files, script_text) if args.save else ''
        print('case %d: %s: %s %s' % (n, what, verdict, where))
        print('  ' + err.decode('utf-8', 'replace')[-400:].replace('\n', '\n  '))
    total = time.monotonic() - started
    print('%d cases (seed %d, from %d) in %.1f s: %d failures; %d played on (exit 0), %d refused as bad content '
          '(exit 3); slowest %.2f s (case %d)' % (args.cases, args.seed, args.first, total, failures, exits[0], exits[3],
                                                  slowest[0], slowest[1]))
    return 1 if failures else 0


EDIT_OPS = ['add', 'delete', 'duplicate', 'rename', 'reparent', 'move', 'rotate', 'scale', 'set', 'add-component',
            'remove-component', 'undo', 'redo']


def scene_facts(doc):
    """Ids, names, and (component type, field) pairs a scene document holds."""
    ids, names, fields = [], [], []
    for o in doc.get('objects', []) if isinstance(doc, dict) else []:
        if not isinstance(o, dict):
            continue
        if 'id' in o:
            ids.append(o['id'])
        if isinstance(o.get('name'), str):
            names.append(o['name'])
        for c in o.get('components', []) if isinstance(o.get('components'), list) else []:
            if isinstance(c, dict) and isinstance(c.get('type'), str):
                for f, v in (c.get('fields') or {}).items() if isinstance(c.get('fields'), dict) else []:
                    fields.append((c['type'], f, v))
                if not c.get('fields'):
                    fields.append((c['type'], None, None))
    return ids, names, fields


def edit_value(rng, like=None):
    """A value for a command: mostly one of the right shape, sometimes anything."""
    r = rng.random()
    if like is not None and r < 0.85:
        if isinstance(like, list) and all(isinstance(x, (int, float)) for x in like):
            return [round(rng.uniform(-50, 50), rng.choice([0, 1, 3])) for _ in like]
        if isinstance(like, (int, float)) and not isinstance(like, bool):
            return rng.choice([0, 1, -1, 2.5, like, like * 2, 1e9])
        return like
    if r < 0.7:
        return [round(rng.uniform(-100, 100), 2) for _ in range(3)]
    return rng.choice(OTHER_VALUES + [1e300, -1e300, [0, 0], [1, 2, 3, 4], 'x' * 20000])


def edit_commands(rng, doc, content):
    ids, names, fields = scene_facts(doc)
    templates = template_paths(content)
    types = sorted({t for t, _, _ in fields} | {'MeshRenderer', 'BoxCollider', 'SphereCollider', 'Camera'})
    made = list(ids)
    out = []
    undone = 0
    for _ in range(rng.randint(1, 8)):
        op = rng.choice(EDIT_OPS)
        # Mostly a step back or forward that the history holds; now and then one it does not.
        if op == 'undo' and len(out) - 2 * undone <= 0 and rng.random() < 0.9:
            op = 'rename'
        if op == 'redo' and undone == 0 and rng.random() < 0.9:
            op = 'move'
        undone += {'undo': 1, 'redo': -1}.get(op, 0)
        if op not in ('undo', 'redo'):
            undone = 0
        c = {'do': op}
        if rng.random() < 0.03:
            c['do'] = rng.choice(['fly', '', 5, None])
        def obj():
            r = rng.random()
            if made and r < 0.85:
                return rng.choice(made)
            if names and r < 0.95:
                return rng.choice(names)
            return rng.choice([0, -1, 99999, 'Nobody', None, [1], 1.5])
        if op == 'add':
            if rng.random() < 0.6 and templates:
                c['template'] = rng.choice(templates) if rng.random() < 0.9 else 'templates/None'
            else:
                c['components'] = [{'type': rng.choice(types)}]
            new = max([i for i in made if isinstance(i, int)] + [0]) + 1
            if rng.random() < 0.5:
                c['id'] = new if rng.random() < 0.9 else rng.choice(made or [1])
            made.append(c.get('id', new))
            for key in ('name', 'position', 'parent'):
                if rng.random() < 0.4:
                    c[key] = {'name': 'Fuzzed %d' % rng.randint(0, 9), 'position': edit_value(rng, [0, 0, 0]),
                              'parent': obj()}[key]
        elif op in ('undo', 'redo'):
            pass
        else:
            if rng.random() < 0.05 and doc.get('objects'):
                c['at'] = rng.randint(-1, len(doc['objects']) + 1)
            else:
                c['object'] = obj()
            if op in ('move', 'rotate', 'scale'):
                c[{'move': 'position', 'rotate': 'rotation', 'scale': 'scale'}[op]] = edit_value(rng, [1, 1, 1])
            elif op == 'rename':
                c['name'] = rng.choice(['Renamed', 'Renamed', 'Renamed', '', 'x' * 20000, 7, 'é\u0000'])
            elif op == 'reparent':
                c['parent'] = obj() if rng.random() < 0.8 else None
            elif op == 'set':
                if fields and rng.random() < 0.9:
                    t, f, v = rng.choice(fields)
                    c['component'] = t
                    c['field'] = f or 'enabled'
                    c['value'] = edit_value(rng, v)
                else:
                    c['field'] = rng.choice(['name', 'tag', 'layer', 'active', 'position', 'nothing'])
                    c['value'] = edit_value(rng)
                if rng.random() < 0.1:
                    c['inner'] = rng.choice([1, 2, 'x'])
            elif op in ('add-component', 'remove-component'):
                c['component'] = rng.choice(types + ['NoSuchType'])
        out.append(c)
    return out


def run_edit(args, work, cmd_tail):
    # Each applied command builds the scene again: about 0.6 s for a mutated scene of 38 MB, so an
    # edit run of such a scene and a dozen commands gets more time than a run of play.
    timeout = max(args.timeout, 30.0)
    env = dict(os.environ, SDL_VIDEODRIVER='offscreen', SDL_AUDIODRIVER='dummy')
    env.setdefault('ASAN_OPTIONS', 'detect_leaks=0')
    cmd = [args.bin, '--headless', '--content', args.content, '--edit'] + cmd_tail
    try:
        p = subprocess.run(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=timeout,
                           preexec_fn=limit(args.memory), cwd=work)
    except subprocess.TimeoutExpired:
        return 'hang: still running after %g s' % timeout, b''
    if p.returncode < 0:
        return 'crash: signal %d' % -p.returncode, p.stderr
    if p.returncode not in (0, 3):
        return 'exit %d (only 0 and 3 are expected)' % p.returncode, p.stderr
    return p.returncode, p.stderr


def edit_case(args, rng, work):
    """One editor case; returns (verdict or None, what, files)."""
    if os.path.exists(work):
        shutil.rmtree(work)
    os.makedirs(work)
    scenes = sorted(targets(args.content)['scene'])
    rel = rng.choice(scenes)
    text = open(os.path.join(args.content, rel), 'rb').read()
    what = rel
    if rng.random() < 0.25:
        text, how = mutate_text(rng, text)
        what += ': ' + how
    try:
        doc = json.loads(text.decode('utf-8-sig'))
    except (UnicodeDecodeError, ValueError, RecursionError):
        doc = {}
    commands = edit_commands(rng, doc if isinstance(doc, dict) else {}, args.content)
    scene = os.path.join(work, 'scene.json')
    with open(scene, 'wb') as f:
        f.write(text)
    cmds = json.dumps({'commands': commands}).encode()
    with open(os.path.join(work, 'commands.json'), 'wb') as f:
        f.write(cmds)
    files = {'scene.json': text, 'commands.json': cmds}
    what += ' with %d commands' % len(commands)
    rc, err = run_edit(args, work, [scene, '--commands', 'commands.json', '--save', '--frames', '2'])
    if isinstance(rc, str):
        return rc, what, files, err
    saved = open(scene, 'rb').read()
    if rc == 3:
        if saved != text:
            return 'a refused edit changed the file', what, files, err
        return None, what, files, err
    try:
        json.loads(saved.decode('utf-8-sig'))
    except (UnicodeDecodeError, ValueError, RecursionError) as e:
        return 'the saved scene is not JSON: %s' % e, what, files, err
    rc, err2 = run_edit(args, work, [scene, '--save', '--frames', '1'])
    if rc != 0:
        return 'the saved scene does not open again (%s)' % rc, what, files, err + err2
    if open(scene, 'rb').read() != saved:
        return 'opening and saving the saved scene changed it', what, files, err + err2
    return None, what, files, err


def fuzz_edit(args):
    failures, refused, started = 0, 0, time.monotonic()
    for n in range(args.first, args.first + args.cases):
        rng = random.Random('edit %d/%d' % (args.seed, n))
        verdict, what, files, err = edit_case(args, rng, os.path.join(args.work, 'edit'))
        if verdict is None:
            refused += b'bigbump: ' in err
            if args.verbose:
                print('case %d: %s: ok' % (n, what))
            continue
        failures += 1
        digest = hashlib.sha1(repr(sorted(files.items())).encode()).hexdigest()[:8]
        where = ''
        if args.save:
            where = os.path.join(args.save, 'edit-%s' % digest)
            os.makedirs(where, exist_ok=True)
            for name, data in files.items():
                with open(os.path.join(where, name), 'wb') as f:
                    f.write(data)
        print('case %d: %s: %s %s' % (n, what, verdict, where))
        print('  ' + err.decode('utf-8', 'replace')[-400:].replace('\n', '\n  '))
    print('%d edit cases (seed %d, from %d) in %.1f s: %d failures; %d saved and reopened, %d refused (exit 3)' %
          (args.cases, args.seed, args.first, time.monotonic() - started, failures, args.cases - failures - refused,
           refused))
    return 1 if failures else 0


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('--bin', required=True, help='the bigbump program')
    ap.add_argument('--content', default=os.path.join(ROOT, 'content'), help='the content folder to mutate')
    ap.add_argument('--script', default=os.path.join(ROOT, 'tests', 'headless', 'steer.json'), help='input script to mutate')
    ap.add_argument('--seed', type=int, default=1)
    ap.add_argument('--cases', type=int, default=100)
    ap.add_argument('--first', type=int, default=0, help='number of the first case')
    ap.add_argument('--frames', type=int, default=600, help='frames each run plays')
    ap.add_argument('--timeout', type=float, default=10.0, help='seconds a run may take')
    ap.add_argument('--memory', type=int, default=2048, help='address space a run may use, MB (0: no limit, for sanitizer builds)')
    ap.add_argument('--work', default='/tmp/bigbump-fuzz', help='scratch folder')
    ap.add_argument('--save', default='', help='folder for the reproducers of failures')
    ap.add_argument('--replay', default='', help='replay every case of this corpus folder instead')
    ap.add_argument('--mode', choices=['play', 'edit'], default='play', help='fuzz the game (play) or the editor (edit)')
    ap.add_argument('--verbose', action='store_true')
    args = ap.parse_args()
    args.bin = os.path.abspath(args.bin)
    args.content = os.path.abspath(args.content)
    os.makedirs(args.work, exist_ok=True)
    sys.exit(replay(args) if args.replay else fuzz_edit(args) if args.mode == 'edit' else fuzz(args))


if __name__ == '__main__':
    main()
