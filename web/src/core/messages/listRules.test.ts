import { describe, expect, it } from 'vitest';
import { appendIfAbsent, prependPage, removeById, replaceById } from './listRules';

const ids = (list: readonly { id: string }[] | undefined) => list?.map((e) => e.id);
const items = (...names: string[]) => names.map((id) => ({ id, v: id }));

describe('paging merges', () => {
  it.each([
    ['an older page in front', ['4', '5'], ['1', '2', '3'], ['1', '2', '3', '4', '5']],
    [
      'an overlapping page adds only the new ones, in page order',
      ['3', '4', '5'],
      ['1', '2', '3', '4'],
      ['1', '2', '3', '4', '5'],
    ],
    ['a page fully listed adds nothing', ['1', '2'], ['1', '2'], ['1', '2']],
    ['repeats inside the page are dropped', ['3'], ['1', '1', '2'], ['1', '2', '3']],
    ['into an empty list', [], ['1', '2'], ['1', '2']],
  ])('%s', (_name, listed, page, expected) => {
    expect(ids(prependPage(items(...listed), items(...page)))).toEqual(expected);
  });

  it('keeps the same list when the page adds nothing', () => {
    const listed = items('1', '2');
    expect(prependPage(listed, items('2'))).toBe(listed);
  });
});

describe('single-message updates', () => {
  it('appends a new id and ignores one already listed', () => {
    const listed = items('1', '2');
    expect(ids(appendIfAbsent(listed, { id: '3', v: '3' }))).toEqual(['1', '2', '3']);
    expect(appendIfAbsent(listed, { id: '2', v: 'again' })).toBe(listed);
    expect(ids(appendIfAbsent(undefined, { id: '1', v: '1' }))).toEqual(['1']);
  });

  it('replaces where it stands and never adds an unlisted message', () => {
    const listed = items('1', '2', '3');
    expect(replaceById(listed, { id: '2', v: 'new' })).toEqual([
      { id: '1', v: '1' },
      { id: '2', v: 'new' },
      { id: '3', v: '3' },
    ]);
    expect(replaceById(listed, { id: '9', v: '9' })).toBe(listed);
    expect(replaceById(undefined, { id: '9', v: '9' })).toBeUndefined();
  });

  it('removes by id, keeping the list when absent', () => {
    const listed = items('1', '2');
    expect(ids(removeById(listed, '1'))).toEqual(['2']);
    expect(removeById(listed, '7')).toBe(listed);
  });
});
