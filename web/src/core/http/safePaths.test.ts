import { apiPath, encodePathSegment, InvalidPathSegmentError } from './urlPath';
import { isValidHandoffCode, isValidInviteCode } from './externalCodes';

describe('path segments', () => {
  it('encode every interpolated value so it stays one segment', () => {
    expect(apiPath`/channels/${'a/b?c=1#x'}/messages/${42}`).toBe('/channels/a%2Fb%3Fc%3D1%23x/messages/42');
  });

  it.each(['', '.', '..'])('refuse %j', (segment) => {
    expect(() => encodePathSegment(segment)).toThrow(InvalidPathSegmentError);
  });
});

describe('codes from outside', () => {
  it.each([
    ['abc', true, false],
    ['Zx9_-Q2k', true, true],
    ['a'.repeat(64), true, true],
    ['a'.repeat(65), false, true],
    ['short', true, false],
    ['', false, false],
    ['../x', false, false],
    ['abc/def', false, false],
    ['abc?x=1', false, false],
    ['ab cd', false, false],
    ['çalışma', false, false],
  ])('%j: invite %s, handoff %s', (code, invite, handoff) => {
    expect(isValidInviteCode(code)).toBe(invite);
    expect(isValidHandoffCode(code)).toBe(handoff);
  });
});
