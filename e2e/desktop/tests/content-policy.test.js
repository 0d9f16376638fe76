// The page's own scripts are bound by the content security policy the shell writes into the
// entry document. DevTools evaluation itself is exempt from the policy, so every probe runs in a
// timer callback of the page, after the evaluation that scheduled it has returned.
import assert from 'node:assert/strict';
import { after, afterEach, before, describe, test } from 'node:test';
import { App, appEnv, binaries, withFailureRecord } from '../lib/app.js';
import { startOffLoopbackProxy } from '../lib/offloop-proxy.js';
import { startPixelServer } from '../lib/pixel-server.js';

// A module exporting ans() = 42: type () -> i32, one function, export "ans", body i32.const 42.
const WASM_MODULE = [
  0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00, 0x01, 0x05, 0x01, 0x60, 0x00, 0x01, 0x7f, 0x03, 0x02, 0x01, 0x00,
  0x07, 0x07, 0x01, 0x03, 0x61, 0x6e, 0x73, 0x00, 0x00, 0x0a, 0x06, 0x01, 0x04, 0x00, 0x41, 0x2a, 0x0b,
];
const PIXEL_PNG_BASE64 =
  'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==';

const OUTSIDE_IMAGE = 'https://images.example.net/pixel.png';
const PRODUCT_IMAGE = 'https://media.korvath.app/pixel.png'; // an allowed host

function probePolicy(page, images) {
  return page.evaluate(
    ({ imageUrls, wasmBytes, pngBase64 }) =>
      new Promise((resolve) => {
        const violations = [];
        const record = (e) => violations.push({ directive: e.violatedDirective, blocked: e.blockedURI });
        document.addEventListener('securitypolicyviolation', record);
        const loadImage = (src) =>
          new Promise((done) => {
            const img = new Image();
            img.onload = () => done('loaded');
            img.onerror = () => done('failed');
            img.src = src;
          });
        setTimeout(async () => {
          const result = { images: {} };
          try {
            result.eval = eval('6 * 7');
          } catch (e) {
            result.eval = e.name;
          }
          try {
            result.wasm = (await WebAssembly.instantiate(new Uint8Array(wasmBytes))).instance.exports.ans();
          } catch (e) {
            result.wasm = `${e.name}: ${e.message}`;
          }
          result.images.data = await loadImage(`data:image/png;base64,${pngBase64}`);
          for (const [name, url] of Object.entries(imageUrls)) result.images[name] = await loadImage(url);
          // violation events are queued as tasks: let them arrive before answering
          setTimeout(() => {
            document.removeEventListener('securitypolicyviolation', record);
            resolve({ ...result, violations });
          }, 200);
        }, 0);
      }),
    { imageUrls: images, wasmBytes: WASM_MODULE, pngBase64: PIXEL_PNG_BASE64 },
  );
}

const blockedBy = (violations, directive, urlPrefix) =>
  violations.some((v) => v.directive === directive && v.blocked.startsWith(urlPrefix));

describe('content security policy', () => {
  let app;
  let pixels;
  let offLoopback;
  before(async () => {
    pixels = await startPixelServer(PIXEL_PNG_BASE64);
    offLoopback = await startOffLoopbackProxy();
  });
  afterEach(async () => {
    await app?.stop();
    app = null;
  });
  after(async () => {
    await pixels?.close();
    await offLoopback?.close();
  });
  const launch = (binary) =>
    App.launch({ binary, env: appEnv({ QTWEBENGINE_CHROMIUM_FLAGS: offLoopback.chromiumFlag }) });
  const it = (name, body) =>
    test(
      name,
      { timeout: 90000 },
      withFailureRecord(() => app, body),
    );

  it('production build: blocks outside images and eval, allows data: images and WebAssembly', async () => {
    app = await launch(binaries.production());
    const loopback = pixels.url('production');
    const r = await probePolicy(app.page, { loopback, outside: OUTSIDE_IMAGE, product: PRODUCT_IMAGE });

    assert.equal(r.images.data, 'loaded');
    assert.equal(r.wasm, 42);
    assert.equal(r.eval, 'EvalError');
    assert.ok(blockedBy(r.violations, 'script-src', 'eval'), JSON.stringify(r.violations));

    assert.equal(r.images.outside, 'failed');
    assert.ok(blockedBy(r.violations, 'img-src', 'https://images.example.net'), JSON.stringify(r.violations));
    assert.equal(r.images.loopback, 'failed');
    assert.ok(blockedBy(r.violations, 'img-src', pixels.origin), JSON.stringify(r.violations));
    assert.equal(pixels.hits('production'), 0, 'a blocked image is never requested');
    // The product's own hosts are allowed: that image is requested (and fails only here).
    assert.ok(!blockedBy(r.violations, 'img-src', 'https://media.korvath.app'), JSON.stringify(r.violations));
    assert.ok(offLoopback.attempts.includes('media.korvath.app:443'), offLoopback.attempts.join(', '));
    assert.ok(!offLoopback.attempts.some((a) => a.startsWith('images.example.net')), 'outside image was requested');
  });

  it('local build: the development policy adds eval and loopback images', async () => {
    app = await launch(binaries.local());
    const loopback = pixels.url('development');
    const r = await probePolicy(app.page, { loopback, outside: OUTSIDE_IMAGE });

    assert.equal(r.eval, 42);
    assert.equal(r.wasm, 42);
    assert.equal(r.images.data, 'loaded');
    assert.equal(r.images.loopback, 'loaded');
    assert.equal(pixels.hits('development'), 1);
    assert.ok(blockedBy(r.violations, 'img-src', 'https://images.example.net'), JSON.stringify(r.violations));
  });
});
