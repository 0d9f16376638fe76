import {
  deleteTokens,
  loadStoredTokens,
  readToken,
  resetCredentialStoreForTests,
  saveTokens,
  whenTokensPersisted,
} from './credentialStore';

/** A shell bridge whose credential commands keep values in a map, or fail like a missing keyring. */
function installShell({ failing = false, failingCommand = '' } = {}) {
  const vault = new Map<string, string>();
  const calls: string[] = [];
  const invoke = vi.fn(async (command: string, args?: object) => {
    const { key, value } = (args ?? {}) as { key: string; value?: string };
    calls.push(`${command} ${key}`);
    if (failing || command === failingCommand) throw 'credential store unavailable';
    if (command === 'credential_get') return vault.get(key) ?? null;
    if (command === 'credential_set') vault.set(key, value ?? '');
    if (command === 'credential_delete') vault.delete(key);
    return null;
  });
  window.__KORVATH_BRIDGE__ = { version: 1, invoke, listen: async () => () => undefined };
  return { vault, calls };
}

function webStorageText(): string {
  const dump = (storage: Storage) =>
    Array.from({ length: storage.length }, (_, i) => `${storage.key(i)}=${storage.getItem(storage.key(i)!)}`).join(
      '\n',
    );
  return dump(localStorage) + dump(sessionStorage);
}

beforeEach(() => {
  resetCredentialStoreForTests();
  localStorage.clear();
  sessionStorage.clear();
  vi.spyOn(console, 'warn').mockImplementation(() => undefined);
});

afterEach(() => {
  delete window.__KORVATH_BRIDGE__;
  vi.restoreAllMocks();
});

describe('tokens inside the desktop shell', () => {
  it('are written to the credential store, never to web storage, and read back trimmed', async () => {
    const { vault } = installShell();
    await saveTokens({ accessToken: 'acc-1', refreshToken: 'ref-1' });
    expect(Object.fromEntries(vault)).toEqual({ accessToken: 'acc-1', refreshToken: 'ref-1' });
    expect(webStorageText()).not.toMatch(/acc-1|ref-1/);

    resetCredentialStoreForTests(); // a new page
    vault.set('accessToken', '  acc-1 \n');
    vault.set('refreshToken', '   ');
    await loadStoredTokens();
    expect(readToken('accessToken')).toBe('acc-1');
    expect(readToken('refreshToken')).toBeNull();
  });

  it('are removed from the credential store in order after a write', async () => {
    const { vault } = installShell();
    void saveTokens({ accessToken: 'a', refreshToken: 'r' });
    void deleteTokens();
    await whenTokensPersisted();
    expect(vault.size).toBe(0);
  });

  it('stay in memory with a warning when the credential store is unavailable', async () => {
    const { calls } = installShell({ failing: true });
    await loadStoredTokens();
    await saveTokens({ accessToken: 'a', refreshToken: 'r' });
    expect(readToken('accessToken')).toBe('a');
    expect(console.warn).toHaveBeenCalledTimes(1);
    expect(calls.filter((c) => c.startsWith('credential_set'))).toEqual([]);
    expect(webStorageText()).not.toMatch(/=a$|=r$/m);
  });

  it('are still deleted after a failed write, so a sign-out is not undone by a restart', async () => {
    const { vault, calls } = installShell({ failingCommand: 'credential_set' });
    vault.set('accessToken', 'old');
    await saveTokens({ accessToken: 'new', refreshToken: 'r' });
    await deleteTokens();
    expect(vault.has('accessToken')).toBe(false);
    expect(calls).toContain('credential_delete accessToken');
  });

  it('loaded late never overwrite a session stored meanwhile', async () => {
    const { vault } = installShell();
    vault.set('accessToken', 'stale');
    const loading = loadStoredTokens();
    void saveTokens({ accessToken: 'fresh', refreshToken: 'r' });
    await loading;
    expect(readToken('accessToken')).toBe('fresh');
  });
});

it('in a plain browser live in memory only', async () => {
  await loadStoredTokens();
  await saveTokens({ accessToken: 'acc', refreshToken: 'ref' });
  expect(readToken('accessToken')).toBe('acc');
  expect(webStorageText()).toBe('');
});
