#!/usr/bin/env node
// Serves a folder (the browser build's site) over HTTP with the types a browser insists on
// (application/wasm for streaming compilation, the manifest's own type), on 127.0.0.1 unless an
// address is given. Only files inside the folder are served.
//   node scripts/serve-web.mjs FOLDER [--host ADDR] [--port N]
// Prints "serving http://ADDR:PORT/" once it listens (port 0: any free one).
import { createReadStream, promises as fs } from 'node:fs';
import { createServer } from 'node:http';
import path from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.json': 'application/json; charset=utf-8',
  '.webmanifest': 'application/manifest+json; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.css': 'text/css; charset=utf-8',
};

function usage(message) {
  console.error(`serve-web: ${message}\nusage: serve-web.mjs FOLDER [--host ADDR] [--port N]`);
  process.exit(2);
}

const args = process.argv.slice(2);
let root = null;
let host = '127.0.0.1';
let port = 8080;
for (let i = 0; i < args.length; ++i) {
  if (args[i] === '--host' || args[i] === '--port') {
    const value = args[++i];
    if (value === undefined) usage(`${args[i - 1]} needs a value`);
    if (args[i - 1] === '--host') host = value;
    else if (!/^\d+$/.test(value) || Number(value) > 65535) usage(`bad port '${value}'`);
    else port = Number(value);
  } else if (root === null) {
    root = path.resolve(args[i]);
  } else {
    usage(`unexpected '${args[i]}'`);
  }
}
if (root === null) usage('no folder to serve');

const server = createServer(async (request, response) => {
  const send = (status, text) => {
    response.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8' });
    response.end(text);
  };
  if (request.method !== 'GET' && request.method !== 'HEAD') return send(405, 'only GET and HEAD\n');
  let name;
  try {
    name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
  } catch {
    return send(400, 'bad address\n');
  }
  // Resolved against the folder and refused unless it stays inside it.
  let file = path.resolve(root, '.' + path.posix.normalize('/' + name));
  if (file !== root && !file.startsWith(root + path.sep)) return send(403, 'outside the site\n');
  try {
    let stat = await fs.stat(file);
    if (stat.isDirectory()) {
      file = path.join(file, 'index.html');
      stat = await fs.stat(file);
    }
    response.writeHead(200, {
      'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Content-Length': stat.size,
      // Always asked again: the service worker keeps what must be there offline.
      'Cache-Control': 'no-cache',
    });
    if (request.method === 'HEAD') return response.end();
    createReadStream(file).pipe(response);
  } catch {
    send(404, 'not found\n');
  }
});
server.on('error', (error) => {
  console.error(`serve-web: ${error.message}`);
  process.exit(1);
});
server.listen(port, host, () => {
  const { address, port: bound } = server.address();
  const shown = address.includes(':') ? `[${address}]` : address;
  console.log(`serving http://${shown}:${bound}/`);
});
