import { installFakeBridge } from '../../core/platform/fakeBridge.testing';
import { NOT_WEB_URL_MESSAGE, openExternalLink, POPUP_BLOCKED_MESSAGE } from './openExternalLink';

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

  describe('in a plain browser', () => {
    it('fails with the pop-up text when the browser refuses a new tab', async () => {
      vi.spyOn(window, 'open').mockReturnValue(null);
      await expect(openExternalLink('https://example.com/')).rejects.toThrow(POPUP_BLOCKED_MESSAGE);
    });

    it('opens a detached tab and navigates it without a referrer', async () => {
      const tabDocument = document.implementation.createHTMLDocument('');
      const tab = { opener: window as unknown, document: tabDocument, location: { replace: vi.fn() } };
      const open = vi.spyOn(window, 'open').mockReturnValue(tab as unknown as Window);
      const clicks: HTMLAnchorElement[] = [];
      vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
        clicks.push(this);
      });

      await openExternalLink('https://example.com/page?q=1');

      expect(open).toHaveBeenCalledWith('', '_blank');
      expect(tab.opener).toBeNull();
      expect(clicks).toHaveLength(1);
      expect(clicks[0].ownerDocument).toBe(tabDocument);
      expect(clicks[0].href).toBe('https://example.com/page?q=1');
      expect(clicks[0].rel).toBe('noreferrer');
    });
  });
});
