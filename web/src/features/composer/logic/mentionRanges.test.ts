import {
  applyTextEdit,
  decodeMentions,
  encodeMentions,
  findMentionTrigger,
  insertMention,
  insertPlainText,
  type MentionText,
} from './mentionRanges';

const ANN = { id: 'u-ann', type: 'user' as const, label: 'ann' };
const MODS = { id: 'r-mods', type: 'role' as const, label: 'mods' };

/** "hi @ann and @mods !" built through the insert path, as the field does it. */
function seeded(): MentionText {
  let value: MentionText = { text: 'hi @a', ranges: [] };
  value = insertMention(value, findMentionTrigger(value.text, 5)!, 5, ANN);
  value = applyTextEdit(value, `${value.text}and @m`, value.text.length);
  value = insertMention(value, findMentionTrigger(value.text, value.text.length)!, value.text.length, MODS);
  return applyTextEdit(value, `${value.text}!`, value.text.length);
}

/** One edit as the browser reports it: the new value and where the selection started before it. */
type Edit = { next: (text: string) => string; editStart: number };
const at = (position: number, inserted: string, removed = 0): Edit => ({
  next: (text) => text.slice(0, position) + inserted + text.slice(position + removed),
  editStart: position,
});

describe('mention ranges through edits', () => {
  it('starts from the inserted mentions', () => {
    const value = seeded();
    expect(value.text).toBe('hi @ann and @mods !');
    expect(encodeMentions(value)).toBe('hi <@u-ann> and <@&r-mods> !');
  });

  // text: "hi @ann and @mods !"  — @ann is [3,7), @mods is [12,17)
  it.each<[string, Edit[], string]>([
    ['typing before both shifts them', [at(0, 'oh ')], 'oh hi <@u-ann> and <@&r-mods> !'],
    ['typing between keeps the first and shifts the second', [at(8, 'x')], 'hi <@u-ann> xand <@&r-mods> !'],
    ['typing right after a mention keeps it', [at(7, 's')], 'hi <@u-ann>s and <@&r-mods> !'],
    ['typing right before a mention keeps it', [at(3, '(')], 'hi (<@u-ann> and <@&r-mods> !'],
    ['typing inside a mention turns it into text', [at(5, 'n')], 'hi @annn and <@&r-mods> !'],
    ['deleting one character of a mention turns it into text', [at(6, '', 1)], 'hi @an and <@&r-mods> !'],
    ['backspace at a mention end drops only that mention', [at(16, '', 1)], 'hi <@u-ann> and @mod !'],
    ['deleting text between shifts the later mention back', [at(7, '', 4)], 'hi <@u-ann> <@&r-mods> !'],
    ['pasting over a span across both drops both', [at(5, 'PASTED', 10)], 'hi @aPASTEDds !'],
    ['pasting over plain text only keeps both', [at(8, 'or', 3)], 'hi <@u-ann> or <@&r-mods> !'],
    ['clearing the field drops everything', [{ next: () => '', editStart: 0 }], ''],
    [
      // an input method rewrites its own composing text several times before committing
      'composition updates before a mention shift it once per update',
      [at(0, 'ni'), at(0, 'nih', 2), at(0, '日本', 3), at(2, ' ')],
      '日本 hi <@u-ann> and <@&r-mods> !',
    ],
    ['composition inside a mention turns it into text', [at(5, 'k'), at(5, 'か', 1)], 'hi @aかnn and <@&r-mods> !'],
  ])('%s', (_name, edits, sent) => {
    let value = seeded();
    for (const edit of edits) value = applyTextEdit(value, edit.next(value.text), edit.editStart);
    expect(encodeMentions(value)).toBe(sent);
  });

  it('tells apart a repeated letter typed inside from one typed after a mention', () => {
    const value: MentionText = { text: '@ann', ranges: [{ ...ANN, start: 0, end: 4 }] };
    expect(encodeMentions(applyTextEdit(value, '@annn', 3))).toBe('@annn');
    expect(encodeMentions(applyTextEdit(value, '@annn', 4))).toBe('<@u-ann>n');
  });

  it('inserts plain text at the caret keeping later ranges', () => {
    const inserted = insertPlainText(seeded(), 0, '🔥');
    expect(inserted.caret).toBe(2);
    expect(encodeMentions(inserted)).toBe('🔥hi <@u-ann> and <@&r-mods> !');
  });
});

describe('mention trigger', () => {
  it.each<[string, number | null, string | null]>([
    ['@', 0, ''],
    ['hi @an', 3, 'an'],
    ['(@an', 1, 'an'],
    ['mail@an', null, null],
    ['@an nn', null, null],
    ['@@a', null, null],
  ])('%j', (text, start, query) => {
    const trigger = findMentionTrigger(text, text.length);
    expect(trigger && [trigger.start, trigger.query]).toEqual(start === null ? null : [start, query]);
  });

  it('replaces the query with the label and a space and moves the caret after it', () => {
    const result = insertMention({ text: 'hey @an there', ranges: [] }, { start: 4, query: 'an' }, 7, ANN);
    expect(result.text).toBe('hey @ann  there');
    expect(result.caret).toBe(9);
    expect(result.ranges).toEqual([{ ...ANN, start: 4, end: 8 }]);
  });
});

describe('encoding and decoding', () => {
  it('skips overlapping and out-of-bounds ranges', () => {
    const value: MentionText = {
      text: '@ann x',
      ranges: [
        { ...ANN, start: 0, end: 4 },
        { ...MODS, start: 2, end: 5 },
        { ...MODS, start: 5, end: 9 },
      ],
    };
    expect(encodeMentions(value)).toBe('<@u-ann> x');
  });

  it('decodes with member and role labels, falling back for unknown ids', () => {
    const labels = { userLabel: (id: string) => (id === 'u-ann' ? 'Ann' : null), roleLabel: () => null };
    const decoded = decodeMentions('<@u-ann>, <@u-zed> and <@&r-x>', labels);
    expect(decoded.text).toBe('@Ann, @mention and @role');
    expect(encodeMentions(decoded)).toBe('<@u-ann>, <@u-zed> and <@&r-x>');
  });
});
