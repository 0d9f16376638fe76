import type { Member, Role, ServerCommand } from '../../../core/api/types';
import { admitFiles, contentTypeOf, formatFileSize, MAX_ATTACHMENT_BYTES, rejectionText } from './attachmentRules';
import { mentionSuggestions } from './mentionSuggestions';
import { applyCommand, commandQuery, commandSuggestions, commandSyntax } from './slashCommands';
import { firstLink, replyPreview } from './textHelpers';

const sized = (name: string, size: number) => {
  const f = new File([], name);
  Object.defineProperty(f, 'size', { value: size });
  return f;
};

describe('admitting files', () => {
  it('keeps five of six files and names the count limit', () => {
    const result = admitFiles(
      Array.from({ length: 6 }, (_, i) => sized(`f${i}`, 1)),
      0,
    );
    expect(result.accepted).toHaveLength(5);
    expect(rejectionText(result.rejected, 'tr')).toBe(
      'Bir dosya eklenemedi. Mesaj başına en fazla 5 dosya eklenebilir.',
    );
    expect(rejectionText(result.rejected, 'en')).toBe(
      'One file could not be added. At most 5 files can be added per message.',
    );
  });

  it('refuses an empty file, takes one of exactly 25 MiB and names the size limit', () => {
    const result = admitFiles(
      [sized('empty', 0), sized('big', MAX_ATTACHMENT_BYTES), sized('huge', MAX_ATTACHMENT_BYTES + 1), sized(' ', 5)],
      0,
    );
    expect(result.accepted.map((f) => f.name)).toEqual(['big']);
    expect(rejectionText(result.rejected, 'tr')).toBe('3 dosya eklenemedi. Dosya başına sınır 25 MB.');
    expect(rejectionText(result.rejected, 'en')).toBe('3 files could not be added. The limit is 25 MB per file.');
  });

  it('names both limits when both refused files', () => {
    const result = admitFiles([sized('empty', 0), sized('a', 1), sized('b', 1)], 4);
    expect(rejectionText(result.rejected, 'tr')).toBe(
      '2 dosya eklenemedi. Dosya başına sınır 25 MB. Mesaj başına en fazla 5 dosya eklenebilir.',
    );
  });

  it.each([
    ['photo.JPG', '', 'image/jpeg'],
    ['x.webp', '', 'image/webp'],
    ['doc.pdf', '', 'application/pdf'],
    ['noext', '', 'application/octet-stream'],
    ['voice.webm', 'audio/webm', 'audio/webm'],
  ])('content type of %s', (name, type, expected) => {
    expect(contentTypeOf({ name, type })).toBe(expected);
  });

  it.each([
    [1023, '1023 B'],
    [1536, '1.5 KB'],
    [5 * 1048576, '5.0 MB'],
  ])('size %d', (bytes, text) => expect(formatFileSize(bytes)).toBe(text));
});

const role = (id: string, name: string, position: number, extra: Partial<Role> = {}): Role => ({
  id,
  name,
  colorHex: null,
  permissions: [],
  position,
  isSystemDefault: false,
  displaySeparately: false,
  mentionable: true,
  ...extra,
});
const member = (userId: string, displayName: string, extra: Partial<Member> = {}): Member =>
  ({
    userId,
    username: displayName.toLowerCase(),
    displayName,
    nickname: null,
    roleIds: [],
    mentionsEnabled: true,
    ...extra,
  }) as Member;

describe('mention suggestions', () => {
  const roles = [
    role('r1', 'admins', 1),
    role('r2', 'artists', 5),
    role('r3', 'everyone', 0, { isSystemDefault: true }),
    role('r4', 'quiet', 3, { mentionable: false }),
  ];
  const members = [
    member('me', 'Aylin'),
    member('u1', 'Arda'),
    member('u2', 'Deniz', { nickname: 'ace' }),
    member('u3', 'Alp', { mentionsEnabled: false }),
  ];

  it('offers only mentionable roles for a bare "@", highest first', () => {
    expect(mentionSuggestions('', members, roles, 'me').map((s) => s.id)).toEqual(['r2', 'r1']);
  });

  it('offers users by nickname, display or user name, then roles, for a query', () => {
    expect(mentionSuggestions('A', members, roles, 'me').map((s) => `${s.kind}:${s.label}`)).toEqual([
      'user:ace',
      'user:Arda',
      'role:artists',
      'role:admins',
    ]);
  });
});

describe('slash commands', () => {
  const commands: ServerCommand[] = [
    {
      id: '1',
      name: 'roll',
      description: 'Roll dice',
      botDisplayName: 'Dicey',
      options: [
        { name: 'sides', required: true },
        { name: 'count', required: false },
      ],
    },
    { id: '2', name: 'poll', description: 'Start a roll call', botDisplayName: 'Polly' },
    { id: '3', name: 'ban', description: 'Ban someone', botDisplayName: 'Mod' },
  ];

  it('suggests while the caret is inside the token only', () => {
    expect(commandQuery('/ro', 3)).toBe('ro');
    expect(commandQuery('  /Ro x', 5)).toBe('ro');
    expect(commandQuery('/ro x', 5)).toBeNull();
    expect(commandQuery('hi /ro', 6)).toBeNull();
  });

  it('puts name matches first, then other matches', () => {
    expect(commandSuggestions('roll', commands).map((c) => c.id)).toEqual(['1', '2']);
    expect(commandSuggestions('', commands).map((c) => c.name)).toEqual(['ban', 'poll', 'roll']);
  });

  it('writes the syntax with required and optional options', () => {
    expect(commandSyntax(commands[0]!)).toBe('/roll <sides> [count]');
  });

  it('applies a command with exactly one space after it', () => {
    expect(applyCommand('/ro', commands[0]!)).toEqual({ text: '/roll ', caret: 6 });
    expect(applyCommand('/ro 6', commands[0]!)).toEqual({ text: '/roll 6', caret: 6 });
  });
});

describe('text helpers', () => {
  it.each([
    ['see https://a.test/x.', 'https://a.test/x'],
    ['(https://a.test/wiki/A_(b))', 'https://a.test/wiki/A_(b)'],
    ['(https://a.test/x)', 'https://a.test/x'],
    ['no link here', null],
  ])('first link of %j', (text, link) => expect(firstLink(text)).toBe(link));

  it('previews a reply by text, single file name or file count', () => {
    const base = { isDeleted: false, attachments: [] };
    const att = (fileName: string) => ({ id: fileName, url: '', fileName, contentType: '', isImage: false });
    expect(replyPreview(base, `  a\n\n b ${'x'.repeat(100)}`)).toEqual({ kind: 'text', text: `a b ${'x'.repeat(76)}` });
    expect(replyPreview({ ...base, attachments: [att('a.png')] }, '')).toEqual({ kind: 'text', text: 'a.png' });
    expect(replyPreview({ ...base, attachments: [att('a'), att('b')] }, '')).toEqual({ kind: 'files', count: 2 });
    expect(replyPreview({ ...base, isDeleted: true }, 'x')).toEqual({ kind: 'deleted' });
  });
});
