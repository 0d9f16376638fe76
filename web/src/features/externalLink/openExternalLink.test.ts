import { installFakeBridge } from '../../core/platform/fakeBridge.testing';
import { NOT_WEB_URL_MESSAGE, openExternalLink } from './openExternalLink';

afterEach(() => vi.restoreAllMocks());

describe('openExternalLink', () => {
  it('refuses anything but web URLs before doing anything', async () => {
    const open = vi.spyOn(window, 'open');
    await expect(openExternalLink('mailto:a@b.test')).rejects.toThrow(NOT_WEB_URL_MESSAGE);
    await expect(openExternalLink('file:///etc/passwd')).rejects.toThrow(NOT_WEB_URL_MESSAGE);
    expect(open).not.toHaveBeenCalled();
  });

  describe('inside the desktop shell', () => {
    it('hands the link to the shell and reports its failure', async () => {
      const bridge = installFakeBridge();
      try {
        let answer: () => unknown = () => null;
        bridge.handle('open_external_url', () => answer());
        await openExternalLink('https://example.com/x');
        expect(bridge.calls).toEqual([{ command: 'open_external_url', args: { url: 'https://example.com/x' } }]);
        answer = () => {
          throw new Error('Bağlantı açılamadı.');
        };
        await expect(openExternalLink('https://example.com/x')).rejects.toThrow('Bağlantı açılamadı.');
      } finally {
        bridge.uninstall();
      }
    });
  });
});
