import { fireEvent, render, screen } from '@testing-library/react';
import type { Channel } from '../../../core/api/types';
import { useCommunityStore } from '../../../core/community/communityStore';
import { useMemberPopoutStore } from '../../../core/workspace/memberPopoutStore';
import { useWorkspaceStore } from '../../../core/workspace/workspaceStore';
import { channel, message, member } from '../../../test/fixtures/storeFixtures';
import { server } from '../../../test/fixtures/records';
import { mentionLookup } from '../../timeline/content/mentionLabels';
import { MessageItem } from '../../timeline/item/MessageItem';
import { CenterPanel } from './CenterPanel';

const AUTHOR = 'a0000000-0000-0000-0000-000000000001';
const MENTIONED = 'b0000000-0000-0000-0000-000000000002';

// The channel view stands in for its message list: one real message row under the hooks that the
// centre panel provides.
vi.mock('../../timeline', async (importOriginal) => {
  const actual = await importOriginal<typeof import('../../timeline')>();
  return {
    ...actual,
    ChannelView: ({ channel: shown }: { channel: Channel }) => (
      <MessageItem
        message={message('m1', {
          channelId: shown.id,
          authorId: AUTHOR,
          authorDisplayName: 'Ada',
          content: `hi <@${MENTIONED}>`,
        })}
        showsHeader
        highlighted={false}
        unreadRecent={false}
        rights={{ mayManageMessages: false, mayReact: false, mayManageReactions: false }}
        serverId={shown.serverId ?? null}
        ownUserId="me"
        lookup={mentionLookup([member(AUTHOR), member(MENTIONED, { displayName: 'Bea' })], [])}
        thread={null}
      />
    ),
  };
});

describe('the channel in the centre panel', () => {
  beforeEach(() => {
    useWorkspaceStore.setState({ activeWorkspace: 'server' });
    useCommunityStore.setState({
      servers: [server('s1')],
      activeServerId: 's1',
      channels: { s1: [channel('c1', 'text')] },
      activeChannelId: 'c1',
      activeTextChannelId: 'c1',
    });
    useMemberPopoutStore.setState({ request: null });
  });

  it.each([
    ['an author name', () => screen.getByRole('button', { name: 'Ada' }), AUTHOR, 'message-author'],
    ['a mention', () => screen.getByRole('button', { name: '@Bea' }), MENTIONED, 'message-mention'],
  ])('clicking %s opens the member popout for that user', (_, target, userId, source) => {
    render(<CenterPanel />);
    fireEvent.click(target());
    expect(useMemberPopoutStore.getState().request).toMatchObject({ serverId: 's1', userId, source });
  });
});
