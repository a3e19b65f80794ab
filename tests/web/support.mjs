// What the browser build's tests share: where the builds are, running the wasm tools under node,
// serving the site and starting Debian's Chromium.
import { execFile, spawn } from 'node:child_process';
import { accessSync, constants } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
// scripts/test-web names them; these are its defaults.
export const webBuild = path.resolve(root, process.env.YM_WEB_BUILD || 'build/web');
export const nativeBuild = path.resolve(root, process.env.YM_NATIVE_BUILD || 'build/debug');
export const site = path.join(webBuild, 'site');

const run = promisify(execFile);

// Runs a program; its exit code, stdout and stderr, whatever the code.
export async function runProgram(file, args, options = {}) {
  try {
    const { stdout, stderr } = await run(file, args, { cwd: root, maxBuffer: 64 << 20, ...options });
    return { code: 0, stdout, stderr };
  } catch (error) {
    if (typeof error.code !== 'number') throw error;
    return { code: error.code, stdout: error.stdout, stderr: error.stderr };
  }
}

// A tool of src/app (yardmaster-sim, yardmaster-levels) built natively or for wasm under node.
export function nativeTool(name, args) {
  return runProgram(path.join(nativeBuild, 'src/app', name), args);
}
export function wasmTool(name, args) {
  // Node's own fetch would take the wasm file's path for an address.
  return runProgram(process.execPath, ['--no-experimental-fetch', path.join(webBuild, 'src/app', `${name}.js`), ...args]);
}

// Serves the site on a free loopback port; stop() ends the server.
export function serveSite() {
  return new Promise((resolve, reject) => {
    const server = spawn(process.execPath, [path.join(root, 'scripts/serve-web.mjs'), site, '--port', '0'], {
      stdio: ['ignore', 'pipe', 'inherit'],
    });
    let said = '';
    server.stdout.on('data', (data) => {
      said += data;
      const match = /serving (http:\/\/\S+)/.exec(said);
      if (match) resolve({ url: match[1], stop: () => server.kill() });
    });
    server.on('exit', (code) => reject(new Error(`the site's server stopped (${code})`)));
  });
}

// Debian's Chromium, found on the PATH.
export function findChromium() {
  for (const name of ['chromium', 'chromium-browser']) {
    for (const folder of (process.env.PATH || '').split(path.delimiter)) {
      const file = path.join(folder, name);
      try {
        accessSync(file, constants.X_OK);
        return file;
      } catch {
        // not here
      }
    }
  }
  throw new Error('no chromium on the PATH (scripts/setup installs it)');
}

// Headless, with WebGL 2 on SwiftShader (no GPU here) and nothing of its own going to the network.
export const chromiumArgs = [
  '--use-angle=swiftshader',
  '--enable-unsafe-swiftshader',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
];
