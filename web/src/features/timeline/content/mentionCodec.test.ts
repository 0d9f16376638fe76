import { decodeForEditing, encodeEdited } from './mentionCodec';
import { emptyLookup } from './mentionLabels';

const ADA = '0f8fad5b-d9cb-469f-a165-70867728950e';
const ADAM = '1f8fad5b-d9cb-469f-a165-70867728950e';
const MODS = '7c9e6679-7425-40de-944b-e07fc1f90ae7';
const lookup = {
  ...emptyLookup,
  userLabel: (id: string) => ({ [ADA]: 'Ada', [ADAM]: 'Adam' })[id] ?? null,
  roleLabel: (id: string) => (id === MODS ? 'mods' : null),
};
const fallbacks = { user: 'mention', role: 'role' };

describe('editing text with mentions', () => {
  it('shows labels and restores the tokens, longest label first', () => {
    const content = `<@${ADAM}> and <@${ADA}>, ask <@&${MODS}>`;
    const decoded = decodeForEditing(content, lookup, fallbacks);
    expect(decoded.text).toBe('@Adam and @Ada, ask @mods');
    expect(encodeEdited(decoded.text, decoded.tokens)).toBe(content);
    expect(encodeEdited('@Ada only now', decoded.tokens)).toBe(`<@${ADA}> only now`);
  });

  it('does not touch a label that is part of a longer word', () => {
    const decoded = decodeForEditing(`<@${ADA}>`, lookup, fallbacks);
    expect(encodeEdited('@Adafruit @Ada', decoded.tokens)).toBe(`@Adafruit <@${ADA}>`);
  });
});
