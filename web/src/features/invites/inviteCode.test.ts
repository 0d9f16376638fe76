import { extractInviteCode } from './inviteCode';

describe('extractInviteCode', () => {
  it.each([
    ['korvath://invite/AbC123', 'AbC123'],
    ['  korvath://invite/AbC123/  ', 'AbC123'],
    ['https://korvath.example/en/invite/AbC123?ref=mail', 'AbC123'],
    ['https://korvath.example/tr/INVITE/AbC123#top', 'AbC123'],
    ['AbC123', 'AbC123'],
    ['  AbC123 ', 'AbC123'],
    ['https://korvath.example/invite/', 'https://korvath.example/invite/'],
    ['https://korvath.example/invite/?x=1', 'https://korvath.example/invite/?x=1'],
    ['', ''],
    ['   ', ''],
  ])('%j gives %j', (text, code) => {
    expect(extractInviteCode(text)).toBe(code);
  });
});
