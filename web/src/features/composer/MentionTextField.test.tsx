import { fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import type { Member, Role } from '../../core/api/types';
import { encodeMentions, EMPTY_MENTION_TEXT, type MentionText } from './logic/mentionRanges';
import { MentionTextField } from './MentionTextField';

const members = [
  {
    userId: 'u1',
    username: 'ann',
    displayName: 'Ann',
    nickname: null,
    roleIds: [],
    mentionsEnabled: true,
    status: 'online',
    avatarUrl: null,
  },
] as unknown as Member[];
const roles: Role[] = [];

function Harness({
  onSubmit,
  onCancel,
  onValue,
}: {
  onSubmit(): void;
  onCancel(): void;
  onValue(v: MentionText): void;
}) {
  const [value, setValue] = useState<MentionText>(EMPTY_MENTION_TEXT);
  return (
    <MentionTextField
      value={value}
      onChange={(next) => {
        setValue(next);
        onValue(next);
      }}
      onSubmit={onSubmit}
      onCancel={onCancel}
      members={members}
      roles={roles}
      selfId="me"
      ariaLabel="Message"
    />
  );
}

function setup() {
  const onSubmit = vi.fn();
  const onCancel = vi.fn();
  let last: MentionText = EMPTY_MENTION_TEXT;
  render(<Harness onSubmit={onSubmit} onCancel={onCancel} onValue={(v) => (last = v)} />);
  const field = screen.getByLabelText('Message') as HTMLTextAreaElement;
  const type = (text: string) => {
    fireEvent.change(field, { target: { value: text, selectionStart: text.length, selectionEnd: text.length } });
  };
  return { field, onSubmit, onCancel, type, value: () => last };
}

describe('mention text field', () => {
  it('inserts the chosen member with Enter and sends it encoded', () => {
    const { field, type, value, onSubmit } = setup();
    field.focus();
    type('hi @a');
    expect(screen.getByRole('listbox', { name: 'Mention suggestions' })).toBeInTheDocument();
    fireEvent.keyDown(field, { key: 'Enter' });
    expect(onSubmit).not.toHaveBeenCalled();
    expect(encodeMentions(value())).toBe('hi <@u1> ');
  });

  it('never submits on Enter while an input method composes', () => {
    const { field, type, onSubmit } = setup();
    type('nihon');
    fireEvent.compositionStart(field);
    fireEvent.keyDown(field, { key: 'Enter', isComposing: true, keyCode: 229 });
    fireEvent.compositionEnd(field);
    expect(onSubmit).not.toHaveBeenCalled();
    fireEvent.keyDown(field, { key: 'Enter' });
    expect(onSubmit).toHaveBeenCalledTimes(1);
  });

  it('closes the suggestions on Escape without running the cancel action', () => {
    const { field, type, onCancel } = setup();
    type('@a');
    fireEvent.keyDown(field, { key: 'Escape' });
    expect(screen.queryByRole('listbox')).not.toBeInTheDocument();
    expect(onCancel).not.toHaveBeenCalled();
    fireEvent.keyDown(field, { key: 'Escape' });
    expect(onCancel).toHaveBeenCalledTimes(1);
  });
});
