import { decodeMentions, replyPreviewText, tokenizeContent, trimLinkTail, type ContentToken } from './tokenize';

const U = '0f8fad5b-d9cb-469f-a165-70867728950e';
const R = '7c9e6679-7425-40de-944b-e07fc1f90ae7';

const text = (t: string): ContentToken => ({ kind: 'text', text: t });
const link = (url: string, t = url): ContentToken => ({ kind: 'link', url, text: t });

describe('tokenizeContent', () => {
  it.each<[string, string, ContentToken[]]>([
    ['plain text', 'hello there', [text('hello there')]],
    ['user mention', `hi <@${U}>!`, [text('hi '), { kind: 'userMention', userId: U }, text('!')]],
    ['role mention', `<@&${R}> ping`, [{ kind: 'roleMention', roleId: R }, text(' ping')]],
    ['short id is no mention', '<@1234>', [text('<@1234>')]],
    ['link', 'see https://example.com/a?b=1', [text('see '), link('https://example.com/a?b=1')]],
    ['scheme in any case', 'HTTPS://Example.com', [link('https://example.com/', 'HTTPS://Example.com')]],
    [
      'trailing full stop',
      'go to https://example.com.',
      [text('go to '), link('https://example.com/', 'https://example.com'), text('.')],
    ],
    ['trailing punctuation run', 'https://a.test/x?!;:', [link('https://a.test/x', 'https://a.test/x'), text('?!;:')]],
    ['balanced brackets kept', 'https://en.test/wiki/A_(b)', [link('https://en.test/wiki/A_(b)')]],
    [
      'closing bracket from before the link and a full stop',
      '(see https://a.test/p).',
      [text('(see '), link('https://a.test/p'), text(').')],
    ],
    ['link ends at "<"', 'https://a.test/x<y', [link('https://a.test/x'), text('<y')]],
    ['javascript: stays text', 'javascript:alert(1)', [text('javascript:alert(1)')]],
    ['ftp and mailto stay text', 'ftp://a.test mailto:x@y.test', [text('ftp://a.test mailto:x@y.test')]],
    ['no word boundary, no link', 'xhttps://a.test', [text('xhttps://a.test')]],
    ['scheme alone is no link', 'http://', [text('http://')]],
    [
      '@everyone and @here',
      '@everyone look @HERE',
      [{ kind: 'broadcast', text: '@everyone' }, text(' look '), { kind: 'broadcast', text: '@HERE' }],
    ],
    ['broadcast inside words stays text', 'a@everyone @@here @everyones', [text('a@everyone @@here @everyones')]],
    [
      'mention inside a link stays in the link',
      `https://a.test/<@${U}>`,
      [link('https://a.test/'), { kind: 'userMention', userId: U }],
    ],
    ['script tags stay text', '<script>alert(1)</script>', [text('<script>alert(1)</script>')]],
  ])('%s', (_, input, expected) => {
    expect(tokenizeContent(input)).toEqual(expected);
  });
});

describe('trimLinkTail', () => {
  it.each([
    ['https://a.test/x).', 'https://a.test/x', ').'],
    ['https://a.test/(x))', 'https://a.test/(x)', ')'],
    ['https://a.test/x...', 'https://a.test/x', '...'],
    ['https://a.test/x', 'https://a.test/x', ''],
  ])('%s', (input, linkPart, tail) => {
    expect(trimLinkTail(input)).toEqual({ link: linkPart, tail });
  });
});

describe('reply preview text', () => {
  const labels = { user: (id: string) => (id === U ? 'Ada' : null), role: () => null };
  it('decodes mentions, collapses white space and cuts to 72 characters', () => {
    const decoded = decodeMentions(`  <@${U}>\n\n hi <@&${R}>   ${'x'.repeat(100)}`, labels, {
      user: 'mention',
      role: 'role',
    });
    const preview = replyPreviewText(decoded);
    expect(preview.startsWith('@Ada hi @role x')).toBe(true);
    expect(preview).toHaveLength(72);
  });
});
