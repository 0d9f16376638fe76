import { t } from '../../core/i18n';
import { installFakeBridge, type FakeBridge } from '../../core/platform/fakeBridge.testing';
import { useToastStore } from '../../core/toasts/toastStore';
import { saveLabelKey, saveMedia } from './saveMedia';

describe('saving media inside the desktop shell', () => {
  let bridge: FakeBridge;
  beforeEach(() => {
    bridge = installFakeBridge();
    useToastStore.setState({ toasts: [] });
  });
  afterEach(() => bridge.uninstall());

  it('labels the button "Save" in the shell and "Download" in a browser', () => {
    expect(t(saveLabelKey())).toBe('Save');
    bridge.uninstall();
    expect(t(saveLabelKey())).toBe('Download');
  });

  const toasts = () => useToastStore.getState().toasts.map(({ type, message }) => ({ type, message }));

  it('asks the shell to save, and tells a saved file from a cancelled dialog and a failure', async () => {
    const answers: Array<() => unknown> = [
      () => '/home/u/cat.png',
      () => null,
      () => {
        throw new Error('Dosya indirilemedi.');
      },
    ];
    bridge.handle('download_attachment_to_path', () => answers.shift()?.());

    await saveMedia(async () => 'https://cdn.test/a/cat.png?sig=1', 'cat.png');
    expect(bridge.calls[0]).toEqual({
      command: 'download_attachment_to_path',
      args: { url: 'https://cdn.test/a/cat.png?sig=1', fileName: 'cat.png' },
    });
    expect(toasts()).toEqual([{ type: 'success', message: t('chat.fileSaved') }]);

    await saveMedia(async () => 'https://cdn.test/a/cat.png', 'cat.png');
    expect(toasts()).toHaveLength(1);

    await saveMedia(async () => 'https://cdn.test/a/cat.png', 'cat.png');
    expect(toasts().at(-1)).toEqual({ type: 'error', message: t('chat.fileSaveFailed') });
  });
});

describe('saving media in a plain browser', () => {
  beforeEach(() => useToastStore.setState({ toasts: [] }));
  afterEach(() => vi.restoreAllMocks());

  it('starts a download and says so, and refuses a link that is not on the web', async () => {
    const click = vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(() => undefined);
    await saveMedia(async () => 'https://cdn.test/a/cat.png', 'cat.png');
    expect(click).toHaveBeenCalledTimes(1);
    await saveMedia(async () => 'javascript:alert(1)', 'cat.png');
    expect(click).toHaveBeenCalledTimes(1);
    expect(useToastStore.getState().toasts.map(({ type, message }) => ({ type, message }))).toEqual([
      { type: 'success', message: t('chat.downloadStarted') },
      { type: 'error', message: t('chat.fileSaveFailed') },
    ]);
  });
});
