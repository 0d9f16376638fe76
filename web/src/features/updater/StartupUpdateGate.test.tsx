import { act, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { setLocalePreference } from '../../core/i18n';
import { installFakeBridge, type FakeBridge } from '../../core/platform/fakeBridge.testing';
import { StartupUpdateScreen } from './StartupUpdateScreen';
import { STARTUP_UPDATE_SAFETY_TIMEOUT_MS } from './startupUpdateRun';
import { useStartupUpdateGate } from './useStartupUpdateGate';

/** The gate as the app root uses it: the screen while closed, the app once open. */
function GateHost() {
  const gate = useStartupUpdateGate();
  if (gate.state.phase === 'idle') return <p>the app</p>;
  return <StartupUpdateScreen state={gate.state} onRetry={gate.retry} onSkip={gate.skip} />;
}

const release = { version: '0.2.0', currentVersion: '0.1.9', notes: null, pubDate: null };
/** The shell's event with the installation's progress reports. */
const PROGRESS_EVENT = 'korvath://updater-progress';

/** A promise the test settles by hand. */
function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

async function flush() {
  await act(async () => {
    await Promise.resolve();
  });
}

let bridge: FakeBridge | null = null;

beforeEach(() => act(() => setLocalePreference('en')));
afterEach(() => {
  bridge?.uninstall();
  bridge = null;
  vi.useRealTimers();
  vi.restoreAllMocks();
  act(() => setLocalePreference('system'));
});

describe('startup update gate', () => {
  it('opens at once in a plain browser', () => {
    render(<GateHost />);
    expect(screen.getByText('the app')).toBeInTheDocument();
  });

  it('opens as soon as the shell reports no release', async () => {
    bridge = installFakeBridge();
    const check = deferred<null>();
    bridge.handle('check_for_app_update', () => check.promise);
    render(<GateHost />);
    expect(screen.getByRole('heading', { name: 'Preparing Korvath' })).toBeInTheDocument();
    expect(screen.getByText('Checking for a new release...')).toBeInTheDocument();
    expect(screen.getByText('Checking the update service')).toBeInTheDocument();
    expect(document.querySelector('.startup-update-progress-fill')).toHaveClass('is-indeterminate');
    await act(async () => check.resolve(null));
    expect(screen.getByText('the app')).toBeInTheDocument();
    expect(bridge.calls.map((call) => call.command)).toEqual(['check_for_app_update']);
  });

  it('lets the user in when the check fails', async () => {
    bridge = installFakeBridge();
    bridge.handle('check_for_app_update', () => {
      throw new Error('Güncelleme kontrolü zaman aşımına uğradı.');
    });
    render(<GateHost />);
    await flush();
    expect(screen.getByText('the app')).toBeInTheDocument();
    expect(bridge.calls.map((call) => call.command)).toEqual(['check_for_app_update']);
  });

  it('installs a found release with progress, and offers a retry after a failure', async () => {
    bridge = installFakeBridge();
    const install = deferred<never>();
    bridge.handle('check_for_app_update', () => release);
    bridge.handle('install_app_update', () => install.promise);
    render(<GateHost />);
    await flush();
    expect(screen.getByRole('heading', { name: 'Updating Korvath · v0.2.0' })).toBeInTheDocument();
    expect(screen.getByText('A new release was found. Download is starting...')).toBeInTheDocument();
    expect(screen.queryByRole('button')).not.toBeInTheDocument();

    act(() => {
      bridge!.emit(PROGRESS_EVENT, {
        kind: 'started',
        version: '0.2.0',
        contentLength: 4096,
        chunkLength: null,
        downloadedBytes: 0,
      });
      bridge!.emit(PROGRESS_EVENT, {
        kind: 'progress',
        version: '0.2.0',
        contentLength: 4096,
        chunkLength: 100,
        downloadedBytes: 100,
      });
    });
    expect(screen.getByText('100 B / 4.0 KB downloaded')).toBeInTheDocument();
    expect(screen.getByText('2% completed')).toBeInTheDocument();
    // A small share still shows a visible sliver of the bar.
    expect(document.querySelector<HTMLElement>('.startup-update-progress-fill')!.style.width).toBe('8%');

    act(() =>
      bridge!.emit(PROGRESS_EVENT, {
        kind: 'progress',
        version: '0.2.0',
        contentLength: 4096,
        chunkLength: 3000,
        downloadedBytes: 3100,
      }),
    );
    expect(document.querySelector<HTMLElement>('.startup-update-progress-fill')!.style.width).toBe('76%');

    await act(async () => install.reject('Güncelleme indirilemedi veya kurulamadı.'));
    expect(screen.getByRole('heading', { name: 'The update could not be completed' })).toBeInTheDocument();
    expect(screen.getByText('There was a problem downloading the update. Please try again.')).toBeInTheDocument();
    expect(screen.queryByText(/Güncelleme/)).not.toBeInTheDocument();
    expect(
      screen.getByText('A newer release is mandatory, so it needs to be retried before continuing.'),
    ).toBeInTheDocument();

    // Retry starts over: a new run checks again (and this time there is nothing to install).
    bridge.handle('check_for_app_update', () => null);
    await userEvent.click(screen.getByRole('button', { name: 'Try again' }));
    await flush();
    expect(screen.getByText('the app')).toBeInTheDocument();
    expect(bridge.calls.map((call) => call.command)).toEqual([
      'check_for_app_update',
      'install_app_update',
      'check_for_app_update',
    ]);
    expect(bridge.listenerCount(PROGRESS_EVENT)).toBe(1);
  });

  it('brings the screen back when a release turns up after a skip', async () => {
    bridge = installFakeBridge();
    const check = deferred<typeof release>();
    bridge.handle('check_for_app_update', () => check.promise);
    bridge.handle('install_app_update', () => new Promise(() => undefined));
    render(<GateHost />);
    await flush();
    await userEvent.click(screen.getByRole('button', { name: 'Skip and continue to the app' }));
    expect(screen.getByText('the app')).toBeInTheDocument();
    await act(async () => check.resolve(release));
    expect(screen.getByRole('heading', { name: 'Updating Korvath · v0.2.0' })).toBeInTheDocument();
    expect(bridge.calls.map((call) => call.command)).toContain('install_app_update');
  });

  it('opens after the safety timeout when subscribing to progress fails', async () => {
    vi.useFakeTimers();
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    bridge = installFakeBridge();
    bridge.holdListens();
    window.__KORVATH_BRIDGE__ = { ...window.__KORVATH_BRIDGE__!, listen: () => Promise.reject(new Error('no events')) };
    render(<GateHost />);
    await flush();
    expect(screen.getByRole('heading', { name: 'Preparing Korvath' })).toBeInTheDocument();
    act(() => vi.advanceTimersByTime(STARTUP_UPDATE_SAFETY_TIMEOUT_MS - 1));
    expect(screen.queryByText('the app')).not.toBeInTheDocument();
    act(() => vi.advanceTimersByTime(1));
    expect(screen.getByText('the app')).toBeInTheDocument();
    expect(warn).toHaveBeenCalledWith('[app] startup updater check exceeded safety timeout, skipping');
    expect(bridge.calls).toEqual([]);
  });

  it('ignores reports and answers of a run that has ended', async () => {
    bridge = installFakeBridge();
    const check = deferred<typeof release>();
    bridge.handle('check_for_app_update', () => check.promise);
    const { unmount } = render(<GateHost />);
    await flush();
    unmount();
    expect(bridge.listenerCount(PROGRESS_EVENT)).toBe(0);
    await act(async () => check.resolve(release));
    expect(bridge.calls.map((call) => call.command)).toEqual(['check_for_app_update']);
  });
});
