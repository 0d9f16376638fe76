import { render } from '@testing-library/react';
import { message } from '../../../test/fixtures/storeFixtures';
import { useConnectionStore } from '../../../core/realtime/connectionStore';
import { ReplyBar } from '../../composer/ReplyBar';
import { TypingIndicator } from '../../composer/TypingIndicator';
import { emptyLookup } from '../content/mentionLabels';
import { MessageItem, type MessageRights } from './MessageItem';

// A name may carry right-to-left letters or a direction override. Shown bare, it would reorder the
// text next to it (the time, "@", the rest of the message); each name sits in its own <bdi>.
const OVERRIDE = 'Eve\u202egnp.exe';
const RTL = 'مرحبا Ali';
const USER_ID = '11111111-2222-3333-4444-555555555555';
const rights: MessageRights = { mayManageMessages: false, mayReact: false, mayManageReactions: false };

const isolatedTexts = (container: HTMLElement) => [...container.querySelectorAll('bdi')].map((b) => b.textContent);

describe('names next to other text', () => {
  it('are isolated in a message: author, replied author, mentions and the forwarding banner', () => {
    const withNames = message('1', {
      authorDisplayName: OVERRIDE,
      content: `hi <@${USER_ID}> and bye`,
      replyTo: {
        id: '0',
        authorId: 'u2',
        authorDisplayName: RTL,
        authorAvatarUrl: null,
        content: 'earlier',
        isDeleted: false,
        attachments: [],
      },
      forwardedFrom: { channelName: RTL, authorDisplayName: OVERRIDE },
    });
    const { container } = render(
      <MessageItem
        message={withNames}
        showsHeader
        highlighted={false}
        unreadRecent={false}
        rights={rights}
        serverId="s1"
        ownUserId="me"
        lookup={{ ...emptyLookup, userLabel: (id) => (id === USER_ID ? RTL : null) }}
        thread={null}
      />,
    );
    const isolated = isolatedTexts(container);
    expect(isolated).toContain(OVERRIDE);
    expect(isolated.filter((text) => text === RTL)).toHaveLength(3);
    const banner = container.querySelector('.message-forwarded')!;
    expect(banner.textContent).toBe(`↪ Forwarded from #${RTL} by ${OVERRIDE}`);
    expect([...banner.querySelectorAll('bdi')].map((b) => b.textContent)).toEqual([RTL, OVERRIDE]);
    const mention = container.querySelector('.mention-pill')!;
    expect(mention.textContent).toBe(`@${RTL}`);
    expect(mention.querySelector('bdi')?.textContent).toBe(RTL);
  });

  it('are isolated in the reply bar', () => {
    const { container } = render(
      <ReplyBar target={message('1', { authorDisplayName: OVERRIDE })} members={[]} roles={[]} onClear={() => {}} />,
    );
    expect(isolatedTexts(container)).toEqual([OVERRIDE]);
  });

  it('are isolated in the typing line', () => {
    useConnectionStore.getState().reset();
    for (const [userId, displayName] of [
      ['u1', OVERRIDE],
      ['u2', RTL],
    ] as const) {
      useConnectionStore.getState().setTyping('c1', { channelId: 'c1', userId, username: userId, displayName });
    }
    const { container } = render(<TypingIndicator channelId="c1" />);
    expect(isolatedTexts(container)).toEqual([OVERRIDE, RTL]);
    expect(container.textContent).toContain(`${OVERRIDE} and ${RTL}`);
  });
});
