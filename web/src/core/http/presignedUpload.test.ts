import { fakeAdapter, type FakeHandler } from './fakeAdapter.testing';
import { endpoints } from '../config';
import { setLocalePreference } from '../i18n';
import { storageHttp, uploadToPresignedTarget } from './presignedUpload';

// The storage texts as a Turkish interface shows them.
beforeAll(() => setLocalePreference('tr'));
afterAll(() => setLocalePreference('system'));

const target = { uploadUrl: 'http://127.0.0.1:9/bucket', fields: { key: 'obj/1', policy: 'p' } };
/** jsdom's File lacks arrayBuffer(); the web view has it. */
const file = () =>
  Object.assign(new File(['hello'], 'a.txt', { type: 'text/plain' }), {
    arrayBuffer: async () => new TextEncoder().encode('hello').buffer,
  });

function serveStorage(handler: FakeHandler) {
  const fake = fakeAdapter(handler);
  storageHttp.defaults.adapter = fake.adapter;
  return fake.requests;
}

afterEach(() => {
  delete window.__KORVATH_BRIDGE__;
});

describe('presigned upload through a form', () => {
  it('posts the fields in order and then the file, without a bearer token', async () => {
    const requests = serveStorage(() => ({ status: 204 }));
    await uploadToPresignedTarget(target, file());
    const form = requests[0].data as FormData;
    expect([...form.keys()]).toEqual(['key', 'policy', 'file']);
    expect((form.get('file') as File).name).toBe('a.txt');
    expect(requests[0].headers.get('Authorization')).toBeUndefined();
    expect(requests[0].url).toBe(target.uploadUrl);
  });

  it.each([
    [404, 'Dosya depolama alanı hazır değil.'],
    [413, 'Dosya boyutu izin verilen sınırı aşıyor.'],
    [500, 'Dosya yüklenemedi (500).'],
  ])('maps status %s to its text', async (status, text) => {
    serveStorage(() => ({ status }));
    await expect(uploadToPresignedTarget(target, file())).rejects.toThrow(text);
  });

  it('maps a transport failure to its text', async () => {
    serveStorage(() => 'network-error');
    await expect(uploadToPresignedTarget(target, file())).rejects.toThrow(
      'Dosya depolama servisine güvenli bağlantı kurulamadı.',
    );
  });
});

describe('presigned upload inside the desktop shell', () => {
  function installShell(invoke: (command: string, args?: object) => Promise<unknown>) {
    const spy = vi.fn(invoke);
    window.__KORVATH_BRIDGE__ = { version: 1, invoke: spy, listen: async () => () => undefined };
    return spy;
  }

  it('hands the bytes to the shell command', async () => {
    const requests = serveStorage(() => ({ status: 204 }));
    const invoke = installShell(async () => null);
    await uploadToPresignedTarget(target, file());
    expect(invoke).toHaveBeenCalledWith('upload_presigned_post', {
      url: target.uploadUrl,
      fields: target.fields,
      fileName: 'a.txt',
      fileBase64: 'aGVsbG8=',
    });
    expect(requests).toHaveLength(0);
  });

  it.each([
    ['every byte value', new Uint8Array(Array.from({ length: 256 }, (_, i) => i)), 'application/octet-stream'],
    ['a type with parameters', new Uint8Array([120, 44, 121]), 'text/plain;charset=utf-8'],
    ['an empty file', new Uint8Array(0), ''],
  ])('carries %s as base64 text', async (_, bytes, type) => {
    const invoke = installShell(async () => null);
    await uploadToPresignedTarget(target, new File([bytes], 'b.bin', { type }));
    const { fileBase64 } = invoke.mock.calls[0][1] as { fileBase64: string };
    expect(Uint8Array.from(atob(fileBase64), (c) => c.charCodeAt(0))).toEqual(bytes);
  });

  it('refuses a file above the storage limit without reading or sending it', async () => {
    const requests = serveStorage(() => ({ status: 204 }));
    const invoke = installShell(async () => null);
    const big = new File(['x'], 'big.bin');
    Object.defineProperty(big, 'size', { value: endpoints.uploadMaxBytes + 1 });
    await expect(uploadToPresignedTarget(target, big)).rejects.toThrow('Dosya boyutu izin verilen sınırı aşıyor.');
    expect(invoke).not.toHaveBeenCalled();
    expect(requests).toHaveLength(0);
    delete window.__KORVATH_BRIDGE__;
    await expect(uploadToPresignedTarget(target, big)).rejects.toThrow('Dosya boyutu izin verilen sınırı aşıyor.');
    expect(requests).toHaveLength(0);
  });

  it.each(['not available in this build: upload_presigned_post', 'unknown command: upload_presigned_post'])(
    'uses the form while the shell lacks the command (%s)',
    async (answer) => {
      const requests = serveStorage(() => ({ status: 204 }));
      installShell(async () => {
        throw answer;
      });
      await uploadToPresignedTarget(target, file());
      expect(requests).toHaveLength(1);
    },
  );

  it('reports any other shell failure with the connection text', async () => {
    installShell(async () => {
      throw 'upload failed: 403';
    });
    await expect(uploadToPresignedTarget(target, file())).rejects.toThrow(
      'Dosya depolama servisine güvenli bağlantı kurulamadı.',
    );
  });

  it('reports an unreadable file with the connection text, without calling the shell', async () => {
    const invoke = installShell(async () => null);
    class FailingReader extends EventTarget {
      error = new DOMException('the file went away', 'NotReadableError');
      onerror: (() => void) | null = null;
      readAsDataURL() {
        queueMicrotask(() => this.onerror?.());
      }
    }
    vi.stubGlobal('FileReader', FailingReader);
    try {
      await expect(uploadToPresignedTarget(target, file())).rejects.toThrow(
        'Dosya depolama servisine güvenli bağlantı kurulamadı.',
      );
    } finally {
      vi.unstubAllGlobals();
    }
    expect(invoke).not.toHaveBeenCalled();
  });
});
