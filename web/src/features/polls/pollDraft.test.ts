import { emptyPollForm, pollDraftFrom } from './pollDraft';

describe('poll draft', () => {
  const form = (question: string, options: string[]) => ({ ...emptyPollForm(), question, options });
  it.each<[string, string, string[], string[] | null]>([
    ['two options', ' Lunch? ', [' Pizza ', 'Soup'], ['Pizza', 'Soup']],
    ['blank fields are ignored', 'Q', ['a', '  ', 'b', ''], ['a', 'b']],
    ['duplicates ignoring case', 'Q', ['Yes', 'yes'], null],
    ['a third option does not help while duplicates remain', 'Q', ['Yes', 'yes', 'No'], null],
    ['one option', 'Q', ['a', ' '], null],
    ['no question', '  ', ['a', 'b'], null],
  ])('%s', (_name, question, options, expected) => {
    expect(pollDraftFrom(form(question, options))?.options ?? null).toEqual(expected);
  });

  it('keeps the flags and trims the question', () => {
    expect(pollDraftFrom({ question: ' Q ', options: ['a', 'b'], multipleChoice: true, durationHours: null })).toEqual({
      question: 'Q',
      options: ['a', 'b'],
      multipleChoice: true,
      durationHours: null,
    });
  });
});
