// Serves a directory (the web build's page) on localhost, at a port the system picks unless one is
// given: a page with WebAssembly cannot be opened from a file. As a program it prints the page's
// address and serves until it is ended:  node scripts/serve-web.mjs DIR [PORT]
import { createServer } from 'node:http';
import { readFileSync, statSync } from 'node:fs';
import { extname, join, normalize, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
};

// Resolves to { url, close } once it listens on 127.0.0.1.
export async function serve(dir, port = 0) {
  const root = resolve(dir);
  const server = createServer((request, response) => {
    let file;
    try {
      const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
      file = join(root, path === '/' ? 'index.html' : path);
      if (!file.startsWith(root) || !statSync(file).isFile()) throw new Error('not a file');
    } catch {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream',
                              'Cache-Control': 'no-store' });
    response.end(readFileSync(file));
  });
  await new Promise((done) => server.listen(port, '127.0.0.1', done));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() };
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const { url } = await serve(process.argv[2] || '.', Number(process.argv[3] || 0));
  console.log(url);
}
