// Serves the web build's files on 127.0.0.1: node web/serve.mjs DIR PORT
// Only the page's own files are served (nothing below DIR's top level, no other name), each with
// its type; nothing asks for cross-origin isolation, since the build runs without threads.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';

const [dir, portText = '8080'] = process.argv.slice(2);
const port = Number(portText);
if (!dir || !Number.isInteger(port) || port < 0 || port > 65535) {
  console.error('usage: node web/serve.mjs DIR [PORT]');
  process.exit(2);
}
const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};
const files = new Set(['index.html', 'page.js', 'bigbump.js', 'bigbump.wasm', 'bigbump.data']);

const server = http.createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
  if (!files.has(name) || (req.method !== 'GET' && req.method !== 'HEAD')) {
    res.writeHead(404, {'Content-Type': 'text/plain'});
    res.end('not found\n');
    return;
  }
  const file = path.join(dir, name);
  fs.stat(file, (err, st) => {
    if (err) {
      res.writeHead(404, {'Content-Type': 'text/plain'});
      res.end('not built\n');
      return;
    }
    res.writeHead(200, {
      'Content-Type': types[path.extname(name)],
      'Content-Length': st.size,
      'Cache-Control': 'no-cache',
      'X-Content-Type-Options': 'nosniff',
    });
    if (req.method === 'HEAD') return res.end();
    fs.createReadStream(file).pipe(res);
  });
});
server.listen(port, '127.0.0.1', () => {
  console.log(`bigbump: serving ${dir} on http://127.0.0.1:${server.address().port}/`);
});
