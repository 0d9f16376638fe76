import { setLocalePreference } from '../../core/i18n';
import {
  applyProgressPayload,
  IDLE_UPDATE_STATE,
  releaseFoundState,
  type StartupUpdateState,
} from './startupUpdateState';
import type { AppUpdateProgressPayload } from '../../core/platform';

const payload = (kind: string, fields: Partial<AppUpdateProgressPayload> = {}): AppUpdateProgressPayload => ({
  kind,
  version: '0.2.0',
  contentLength: null,
  chunkLength: null,
  downloadedBytes: null,
  ...fields,
});

beforeEach(() => setLocalePreference('en'));
afterEach(() => setLocalePreference('system'));

describe('startup update progress', () => {
  it('follows a download with a known length to the finishing line', () => {
    let state: StartupUpdateState = releaseFoundState({
      version: '0.2.0',
      currentVersion: '0.1.9',
      notes: null,
      pubDate: null,
    });
    state = applyProgressPayload(state, payload('started', { contentLength: 2048, downloadedBytes: 0 }));
    expect(state).toMatchObject({
      phase: 'downloading',
      detail: 'Downloading the update...',
      progress: 0,
      totalBytes: 2048,
    });

    state = applyProgressPayload(
      state,
      payload('progress', { contentLength: 2048, chunkLength: 1536, downloadedBytes: 1536 }),
    );
    expect(state).toMatchObject({ progress: 0.75, downloadedBytes: 1536, detail: '1.5 KB / 2.0 KB downloaded' });

    // More than announced never goes past the end of the bar.
    state = applyProgressPayload(
      state,
      payload('progress', { contentLength: null, chunkLength: 1024, downloadedBytes: 2560 }),
    );
    expect(state).toMatchObject({ progress: 1, totalBytes: 2048, downloadedBytes: 2560 });

    state = applyProgressPayload(state, payload('finished', { version: null }));
    expect(state).toMatchObject({
      phase: 'downloading',
      version: '0.2.0',
      progress: 1,
      detail: 'Finishing installation. The app will restart shortly.',
    });
  });

  it('shows an indeterminate bar without a length', () => {
    let state = applyProgressPayload(IDLE_UPDATE_STATE, payload('started'));
    state = applyProgressPayload(state, payload('progress', { chunkLength: 1048576, downloadedBytes: 1048576 }));
    expect(state).toMatchObject({ progress: null, totalBytes: null, detail: '1.0 MB downloaded' });
  });

  it('keeps earlier values where a report leaves them out', () => {
    const before: StartupUpdateState = {
      ...IDLE_UPDATE_STATE,
      phase: 'downloading',
      version: '0.2.0',
      downloadedBytes: 10,
      totalBytes: 100,
    };
    const next = applyProgressPayload(before, payload('progress', { version: null }));
    expect(next).toMatchObject({ version: '0.2.0', downloadedBytes: 10, totalBytes: 100, progress: 0.1 });
  });

  it('ignores errors and unknown kinds', () => {
    const before = releaseFoundState({ version: '0.2.0', currentVersion: '0.1.9', notes: '  Notes  ', pubDate: null });
    expect(before.detail).toBe('Notes');
    expect(applyProgressPayload(before, payload('error'))).toBe(before);
    expect(applyProgressPayload(before, payload('mystery'))).toBe(before);
  });
});
