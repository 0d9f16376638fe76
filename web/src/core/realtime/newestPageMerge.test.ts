import { mergeNewestPage } from './newestPageMerge';

const m = (id: string, minute: number, content = id) => ({
  id,
  createdAt: new Date(Date.UTC(2026, 0, 1, 12, minute)).toISOString(),
  content,
});
const ids = (list: Array<{ id: string }>) => list.map((x) => x.id);

describe('merging the newest page after a reconnect', () => {
  it.each([
    {
      name: 'messages sent while away are added after the held ones',
      held: [m('1', 1), m('2', 2), m('3', 3)],
      page: [m('2', 2), m('3', 3), m('4', 4), m('5', 5)],
      hasMore: true,
      expected: ['1', '2', '3', '4', '5'],
      pagingFromPage: false,
    },
    {
      name: 'a message deleted while away goes, older history stays',
      held: [m('1', 1), m('2', 2), m('3', 3), m('4', 4)],
      page: [m('2', 2), m('4', 4), m('5', 5)],
      hasMore: true,
      expected: ['1', '2', '4', '5'],
      pagingFromPage: false,
    },
    {
      name: 'a gap larger than a page is replaced by the page',
      held: [m('1', 1), m('2', 2)],
      page: [m('8', 8), m('9', 9)],
      hasMore: true,
      expected: ['8', '9'],
      pagingFromPage: true,
    },
    {
      name: 'a message that arrived during the fetch is kept',
      held: [m('1', 1), m('6', 6)],
      page: [m('1', 1), m('2', 2)],
      hasMore: false,
      expected: ['1', '2', '6'],
      pagingFromPage: true,
    },
  ])('$name', ({ held, page, hasMore, expected, pagingFromPage }) => {
    const merged = mergeNewestPage(held, page, hasMore);
    expect(ids(merged.messages)).toEqual(expected);
    expect(merged.pagingFromPage).toBe(pagingFromPage);
  });

  it('an edit made while away replaces the held copy', () => {
    const merged = mergeNewestPage([m('1', 1, 'old')], [m('1', 1, 'new')], false);
    expect(merged.messages).toEqual([m('1', 1, 'new')]);
  });
});
