import { act, fireEvent, render, screen } from '@testing-library/react';
import type { Reaction } from '../../core/api/types';
import { useToastStore } from '../../core/toasts/toastStore';
import { deferred } from '../../test/fixtures/storeFixtures';
import { ReactionTray } from './ReactionTray';
import type { ReactionScope } from './reactionScope';

const fire = (count: number, mine: boolean): Reaction => ({
  key: '🔥',
  kind: 'unicode',
  unicodeEmoji: '🔥',
  customEmoji: null,
  count,
  reactedByCurrentUser: mine,
});

function scope(extra: Partial<ReactionScope> = {}): ReactionScope {
  return {
    react: vi.fn().mockResolvedValue(undefined),
    details: vi.fn(),
    clearAll: vi.fn(),
    emojiSourceKey: null,
    addButtonWhenEmpty: false,
    ...extra,
  };
}

const tray = (reactions: Reaction[], s: ReactionScope, mayReact = true) => (
  <ReactionTray
    reactions={reactions}
    scope={s}
    mayReact={mayReact}
    mayManage={false}
    picker={null}
    onPickerChange={() => undefined}
  />
);

describe('reaction tray', () => {
  it('offers the add button on an empty channel message only where configured', () => {
    const { container, rerender } = render(tray([], scope()));
    expect(container).toBeEmptyDOMElement();
    rerender(tray([], scope({ addButtonWhenEmpty: true })));
    expect(screen.getByRole('button', { name: 'Add reaction' })).toBeInTheDocument();
    rerender(tray([fire(0, false)], scope()));
    expect(screen.queryByRole('button', { name: /^Reacted with/ })).toBeNull();
  });

  it('toggles by the own flag and keeps the pill disabled while its request runs', async () => {
    const pending = deferred<void>();
    const s = scope({ react: vi.fn().mockReturnValue(pending.promise) });
    const { rerender } = render(tray([fire(2, true)], s));
    const pill = screen.getByRole('button', { name: 'Reacted with 🔥, 2 people' });
    fireEvent.click(pill);
    expect(s.react).toHaveBeenCalledWith({ unicodeEmoji: '🔥' }, 'remove');
    expect(pill).toBeDisabled();
    await act(async () => pending.resolve());
    expect(pill).toBeEnabled();

    rerender(tray([fire(1, false)], s));
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Reacted with 🔥, 1 person' })));
    expect(s.react).toHaveBeenLastCalledWith({ unicodeEmoji: '🔥' }, 'add');
  });

  it('disables the pills for users who may not react', () => {
    render(tray([fire(1, false)], scope(), false));
    expect(screen.getByRole('button', { name: 'Reacted with 🔥, 1 person' })).toBeDisabled();
    expect(screen.queryByRole('button', { name: 'Add reaction' })).toBeNull();
  });

  it("tells why the service refused a reaction, in the service's terms", async () => {
    useToastStore.setState({ toasts: [] });
    const refusal = { response: { data: { code: 'reactions.limit_reached', metadata: { limit: 20 } } } };
    render(tray([fire(1, false)], scope({ react: vi.fn().mockRejectedValue(refusal) })));
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Reacted with 🔥, 1 person' })));
    expect(useToastStore.getState().toasts.map((t) => t.message)).toEqual([
      'This message already has 20 different reactions. Add one of those instead.',
    ]);
  });
});
