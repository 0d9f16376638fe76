import { fireEvent, render, screen } from '@testing-library/react';
import { usePendingLinkStore } from '../../externalLink';
import { message } from '../../../test/fixtures/storeFixtures';
import { emptyLookup } from '../content/mentionLabels';
import { MessageItem, type MessageRights } from './MessageItem';

// What other people send must never run or navigate: every text is a text node, and every link
// goes through the confirmation dialog, which only accepts web addresses.

const rights: MessageRights = { mayManageMessages: false, mayReact: false, mayManageReactions: false };

function renderHostile() {
  const hostile = message('1', {
    authorDisplayName: '<img src=x onerror="window.__pwned=1">Mallory',
    content: '<script>window.__pwned=1</script> javascript:alert(1) <b>bold</b> https://ok.test/a',
    replyTo: {
      id: '0',
      authorId: 'u2',
      authorDisplayName: '<i>x</i>',
      authorAvatarUrl: null,
      content: '<svg onload="window.__pwned=1">',
      isDeleted: false,
      attachments: [],
    },
    forwardedFrom: { channelName: '<b>c</b>', authorDisplayName: '<b>a</b>' },
    linkPreview: {
      url: 'javascript:window.__pwned=1',
      title: '<script>window.__pwned=1</script>',
      description: '<img src=x onerror="window.__pwned=1">',
      siteName: 'KLIPY',
      imageUrl: 'https://evil.test/tracker.gif',
    },
  });
  return render(
    <MessageItem
      message={hostile}
      showsHeader
      highlighted={false}
      unreadRecent={false}
      rights={rights}
      serverId="s1"
      ownUserId="me"
      lookup={emptyLookup}
      thread={null}
    />,
  );
}

describe('hostile message payloads', () => {
  beforeEach(() => usePendingLinkStore.setState({ pendingLink: null }));

  it('render as text: no markup, no script, no remote image from an untrusted host', () => {
    const { container } = renderHostile();
    expect(container.querySelector('script, b, i, svg[onload], img[onerror]')).toBeNull();
    expect(container.querySelector('img[src*="evil.test"]')).toBeNull();
    expect(screen.getByText('<img src=x onerror="window.__pwned=1">Mallory')).toBeInTheDocument();
    expect(container.textContent).toContain('<script>window.__pwned=1</script>');
    expect((window as { __pwned?: number }).__pwned).toBeUndefined();
  });

  it('only links web addresses, and a click asks for confirmation instead of navigating', () => {
    const { container } = renderHostile();
    const links = [...container.querySelectorAll('a')];
    expect(links.map((a) => a.getAttribute('href'))).toEqual(['https://ok.test/a']);
    const click = new MouseEvent('click', { bubbles: true, cancelable: true });
    links[0].dispatchEvent(click);
    expect(click.defaultPrevented).toBe(true);
    expect(usePendingLinkStore.getState().pendingLink).toMatchObject({ url: 'https://ok.test/a', host: 'ok.test' });
  });

  it('a preview card with a javascript: address never reaches the confirmation', () => {
    renderHostile();
    usePendingLinkStore.setState({ pendingLink: null });
    fireEvent.click(screen.getByRole('button', { name: /javascript:/ }));
    expect(usePendingLinkStore.getState().pendingLink).toBeNull();
  });
});
