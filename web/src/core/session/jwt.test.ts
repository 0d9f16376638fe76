import { isTokenExpiring, readTokenExpiry } from './jwt';

/** base64url of the UTF-8 bytes, as a token issuer writes it. */
const b64url = (text: string) =>
  btoa(String.fromCharCode(...new TextEncoder().encode(text)))
    .replace(/\+/g, '-')
    .replace(/\//g, '_')
    .replace(/=+$/, '');
const withUrlAlphabet = b64url('{"exp":1700000000,"n":"ÿ>?ş~~~"}');

describe('token expiry', () => {
  it.each([
    ['a numeric exp', `h.${withUrlAlphabet}.s`, 1700000000],
    ['no second segment', 'opaque-token', null],
    ['bad base64', 'h.***.s', null],
    ['bad JSON', `h.${b64url('{exp:')}.s`, null],
    ['a string exp', `h.${b64url('{"exp":"1700000000"}')}.s`, null],
    ['a JSON array', `h.${b64url('[1]')}.s`, null],
  ])('reads %s', (_name, token, expected) => {
    expect(readTokenExpiry(token)).toBe(expected);
  });

  it('decodes the URL alphabet', () => {
    expect(withUrlAlphabet).toMatch(/[-_]/);
  });

  it('counts a token without a readable expiry as never expiring', () => {
    expect(isTokenExpiring('opaque', 1e9)).toBe(false);
  });

  it('counts a token as expiring when at most the minimum validity is left', () => {
    const token = `h.${b64url('{"exp":1000}')}.s`;
    expect(isTokenExpiring(token, 60, 940_000)).toBe(true);
    expect(isTokenExpiring(token, 60, 939_000)).toBe(false);
  });
});
