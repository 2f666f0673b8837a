// Serves the web build: node serve.mjs FOLDER [PORT] on 127.0.0.1 (STARLANE_WEB_HOST=0.0.0.0 to let a
// phone on the same network in), with the content types the browser insists on for WebAssembly.
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { extname, join, normalize, resolve, sep } from "node:path";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".json": "application/json",
  ".png": "image/png",
  ".css": "text/css",
};

export function startServer(folder, port, host = "127.0.0.1") {
  const root = resolve(folder);
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, "http://local").pathname);
    const file = normalize(join(root, path === "/" ? "index.html" : path));
    // Only files under the build folder are served.
    if (file !== root && !file.startsWith(root + sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, {
        "Content-Type": TYPES[extname(file)] ?? "application/octet-stream",
        "Cache-Control": "no-cache",
      });
      response.end(body);
    } catch {
      response.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
    }
  });
  return new Promise((done, fail) => {
    server.once("error", fail);
    server.listen(port, host, () => done(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [folder, port = "8080"] = process.argv.slice(2);
  const host = process.env.STARLANE_WEB_HOST || "127.0.0.1";
  const server = await startServer(folder, Number(port), host);
  console.log(`web: serving ${folder} on http://${host}:${server.address().port}/ (Ctrl-C stops)`);
}
