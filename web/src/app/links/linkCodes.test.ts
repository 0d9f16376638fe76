import { firstDeepLinkCodes, readDeepLinkCodes, readEntryCodes, withoutEntryCodes } from './linkCodes';

const codes = (handoffCode: string | null, inviteCode: string | null) => ({ handoffCode, inviteCode });
const none = codes(null, null);

describe('entry URL codes', () => {
  it.each([
    ['?code=h123&invite=abc', codes('h123', 'abc')],
    ['?invite=abc', codes(null, 'abc')],
    ['?code=%20h123%20', codes('h123', null)],
    ['?code=&invite=%20%20', none],
    ['?other=1', none],
    ['', none],
  ])('%s', (search, expected) => {
    expect(readEntryCodes(search)).toEqual(expected);
  });

  it('removes only the code parameters from the address', () => {
    expect(withoutEntryCodes('korvath-app://app/index.html?code=h1&lang=en&invite=abc#top')).toBe(
      'korvath-app://app/index.html?lang=en#top',
    );
    expect(withoutEntryCodes('http://127.0.0.1:5173/?invite=abc')).toBe('http://127.0.0.1:5173/');
  });
});

describe('deep link codes', () => {
  it.each([
    ['korvath://invite/abc', codes(null, 'abc')],
    ['korvath://invite//abc', codes(null, 'abc')],
    ['korvath://INVITE/abc', codes(null, 'abc')],
    ['KORVATH://Invite/abc', codes(null, 'abc')],
    ['korvath://invite/', none],
    ['korvath://invite', none],
    ['korvath://auth?code=h123&invite=abc', codes('h123', 'abc')],
    ['korvath://AuTh/?code=h123', codes('h123', null)],
    ['korvath://auth?invite=abc', codes(null, 'abc')],
    ['korvath://auth?code=%20', none],
    ['korvath://auth/abc', none],
    ['korvath://other/abc', none],
    ['korvath:invite/abc', none],
    ['https://invite/abc', none],
    ['korvathx://invite/abc', none],
    ['korvath-app://invite/abc', none],
    ['not a url', none],
    ['', none],
  ])('%s', (link, expected) => {
    expect(readDeepLinkCodes(link)).toEqual(expected);
  });

  it('takes the first link that yields a code', () => {
    expect(firstDeepLinkCodes(['https://example.com/', 'korvath://invite/first', 'korvath://invite/second'])).toEqual(
      codes(null, 'first'),
    );
    expect(firstDeepLinkCodes(['korvath://unknown/x', '::', 'korvath://auth?code=h123'])).toEqual(codes('h123', null));
    expect(firstDeepLinkCodes([42, null, 'korvath://invite/abc'])).toEqual(codes(null, 'abc'));
    expect(firstDeepLinkCodes(['korvath://other/x'])).toEqual(none);
    expect(firstDeepLinkCodes(null)).toEqual(none);
  });
});
