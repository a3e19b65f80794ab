// The headless runner and the level tools built for wasm, under node, against the native ones:
// the same level files and scripts must give the same bytes, since the browser build plays the
// game the tests check natively. And the downloads stay within what a phone should fetch.
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { describe, it, after } from 'node:test';
import { gzipSync } from 'node:zlib';

import { nativeTool, root, site, wasmTool } from './support.mjs';

// One level per mechanic: the tutorial, hidden railcars with passengers, locks behind a gate, a
// lever, a bomb with a lock, and everything at once.
const levels = [1, 9, 19, 24, 35, 47];
const work = mkdtempSync(path.join(tmpdir(), 'yardmaster-web-'));
after(() => rmSync(work, { recursive: true, force: true }));

function levelFile(n) {
  return path.join(root, 'resources/levels', `Level_${n}.json`);
}

describe('wasm tools under node', () => {
  for (const n of levels) {
    it(`solve and play Level ${n} as the native tools do`, async () => {
      const native = await nativeTool('yardmaster-levels', ['solve', levelFile(n)]);
      assert.equal(native.code, 0, native.stderr);
      const wasm = await wasmTool('yardmaster-levels', ['solve', levelFile(n)]);
      assert.equal(wasm.code, 0, wasm.stderr);
      assert.equal(wasm.stdout, native.stdout, 'the winning script');

      const script = path.join(work, `Level_${n}.script.json`);
      writeFileSync(script, native.stdout);
      const args = ['--level', String(n), '--script', script];
      const nativeReport = await nativeTool('yardmaster-sim', args);
      assert.equal(nativeReport.code, 0, nativeReport.stderr);
      const wasmReport = await wasmTool('yardmaster-sim', args);
      assert.equal(wasmReport.code, 0, wasmReport.stderr);
      assert.equal(wasmReport.stdout, nativeReport.stdout, 'the report');
      // A winning script wins: the report is of the next level.
      assert.equal(JSON.parse(wasmReport.stdout).profile.level, n + 1);
    });
  }

  it('measure the levels as the native tool does', async () => {
    const files = levels.map(levelFile);
    const native = await nativeTool('yardmaster-levels', ['stats', ...files]);
    const wasm = await wasmTool('yardmaster-levels', ['stats', ...files]);
    assert.equal(native.code, 0, native.stderr);
    assert.deepEqual([wasm.code, wasm.stdout], [native.code, native.stdout]);
  });

  it('refuse a bad level file with the same exit code and message', async () => {
    const bad = path.join(work, 'Bad.json');
    writeFileSync(bad, '{"name": "Bad", "sidings": [{"id": "A", "rails": 2, "railcars": ["purpel"]}]}');
    const native = await nativeTool('yardmaster-levels', ['validate', bad]);
    const wasm = await wasmTool('yardmaster-levels', ['validate', bad]);
    assert.equal(native.code, 2);
    assert.deepEqual([wasm.code, wasm.stdout, wasm.stderr], [native.code, native.stdout, native.stderr]);
  });
});

describe('the download', () => {
  it('is at most 5 MB compressed in all', () => {
    const files = ['yardmaster.wasm', 'yardmaster.data', 'yardmaster.js', 'page.js', 'index.html'];
    let total = 0;
    const rows = files.map((name) => {
      const bytes = readFileSync(path.join(site, name));
      // As a server sends it with gzip; brotli would send less.
      const gzip = gzipSync(bytes, { level: 9 }).length;
      total += gzip;
      return `${name}: ${bytes.length} bytes, gzip ${gzip}`;
    });
    console.log(`download sizes\n  ${rows.join('\n  ')}\n  in all, gzip: ${total}`);
    assert.ok(total <= 5 * 1024 * 1024, `${total} bytes compressed`);
  });
});
