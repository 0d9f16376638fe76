import { describeLink, requestLinkOpen, usePendingLinkStore } from './pendingLinkStore';

beforeEach(() => usePendingLinkStore.setState({ pendingLink: null }));

describe('requesting a link', () => {
  it.each([
    ['https://www.example.com/a?b=1', undefined, { title: null, host: 'example.com' }],
    ['http://WWW.Example.COM/', '  Docs  ', { title: 'Docs', host: 'example.com' }],
    ['https://Www.wwwx.test', '   ', { title: null, host: 'wwwx.test' }],
    ['https://sub.www.test/', 'x', { title: 'x', host: 'sub.www.test' }],
    ['https://[::1]:8443/', null, { title: null, host: '[::1]' }],
  ])('%s with title %j', (url, title, expected) => {
    expect(describeLink(url, title)).toEqual({ url, ...expected });
  });

  it.each(['mailto:someone@example.com', 'javascript:alert(1)', 'ftp://example.com/', 'not a url', ''])(
    'ignores %j',
    (url) => {
      requestLinkOpen(url, 'title');
      expect(usePendingLinkStore.getState().pendingLink).toBeNull();
    },
  );

  it('lets a second request replace the first and clears it', () => {
    requestLinkOpen('https://one.test/');
    requestLinkOpen('https://two.test/', 'Two');
    expect(usePendingLinkStore.getState().pendingLink).toEqual({
      url: 'https://two.test/',
      title: 'Two',
      host: 'two.test',
    });
    usePendingLinkStore.getState().clearPendingLink();
    expect(usePendingLinkStore.getState().pendingLink).toBeNull();
  });
});
