// @vitest-environment node
/**
 * The real client (session, service objects, stores, hub connection) against the built local chat
 * service with its seed: two signed-in users in one channel, a cut connection that must catch up,
 * the server snapshot, paging through a long history, a jump and the read marker.
 */
import { devCall, startLocalService, type LocalService } from './service';

const target = vi.hoisted(() => ({ origin: '' }));

vi.mock('../../core/config', () => ({
  endpoints: {
    get apiHost() {
      return target.origin;
    },
    get restBase() {
      return `${target.origin}/api`;
    },
    get chatHubUrl() {
      return `${target.origin}/hubs/chat`;
    },
    get gameHubUrl() {
      return `${target.origin}/hubs/game`;
    },
    get webOrigin() {
      return target.origin;
    },
    profile: 'local',
  },
}));

type Client = typeof import('./client');

async function newClient(): Promise<Client> {
  // A fresh module graph: its own session, stores and hub connection.
  vi.resetModules();
  return import('./client');
}

async function eventually<T>(read: () => T | undefined | null | false, what: string, timeoutMs = 8000): Promise<T> {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = read();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

let service: LocalService;
let aylin: Client;
let deniz: Client;
let aylinId: string;
let generalId: string;
let randomId: string;

const account = (username: string) => service.accounts.find((a) => a.username === username)!;
const say = (client: Client, content: string) =>
  client.messageApi.send(generalId, { content, replyToMessageId: null, attachments: [] });
const listed = (client: Client, channelId: string) =>
  client.useChannelMessageStore.getState().messages[channelId] ?? [];

beforeAll(async () => {
  service = await startLocalService();
  target.origin = service.origin;
  aylin = await newClient();
  deniz = await newClient();
  aylinId = await aylin.signIn('aylin', account('aylin').password);
  await deniz.signIn('deniz', account('deniz').password);
}, 120_000);

afterAll(async () => {
  await aylin?.realtime.stopSignalR();
  await deniz?.realtime.stopSignalR();
  await service?.stop();
});

describe('opening the seeded server', () => {
  it('loads the snapshot into the community and read-state stores', async () => {
    const { server, channels } = await aylin.openFirstServer();
    const community = aylin.useCommunityStore.getState();
    expect(server.name).toBe('Korvath Lounge');
    expect(community.categories[server.id].map((c) => c.name)).toEqual(['Information', 'Chat', 'Voice']);
    expect(community.members[server.id].map((m) => m.userId)).toHaveLength(3);
    expect(community.roles[server.id].length).toBeGreaterThan(0);
    generalId = channels.find((c) => c.name === 'general')!.id;
    randomId = channels.find((c) => c.name === 'random')!.id;
    // The seed leaves the last messages of #general unread (those written by others count).
    const readState = aylin.useReadStateStore.getState();
    const served = await aylin.serverApi.getChannelReadStates(server.id);
    const generalState = served.find((s) => s.channelId === generalId)!;
    expect(generalState.unreadCount).toBeGreaterThan(0);
    expect(readState.counts[generalId]).toBe(generalState.unreadCount);
    expect(readState.firstUnreadMessageId[generalId]).toBe(generalState.firstUnreadMessageId);
    expect(readState.counts[randomId]).toBe(0);
  });

  it('pages back through the whole history without duplicates or gaps', async () => {
    await aylin.loadLatestChannelMessages(generalId);
    let pages = 1;
    while (await aylin.loadOlderChannelMessages(generalId)) pages += 1;
    const messages = listed(aylin, generalId);
    expect(aylin.useChannelMessageStore.getState().hasMore[generalId]).toBe(false);
    expect(pages).toBe(6);
    expect(messages).toHaveLength(300);
    expect(new Set(messages.map((m) => m.id)).size).toBe(300);
    const times = messages.map((m) => Date.parse(m.createdAt));
    expect(times).toEqual([...times].sort((a, b) => a - b));
  });

  it('jumps to a message with its context and marks the channel read at the bottom', async () => {
    const target150 = listed(aylin, generalId)[150];
    const store = aylin.useChannelMessageStore.getState();
    store.queueJumpTarget({ channelId: generalId, messageId: target150.id, source: 'search' });
    await aylin.loadJumpContext(aylin.useChannelMessageStore.getState().pendingJumpTarget!, { setTimeout: () => 0 });
    const around = listed(aylin, generalId);
    expect(around.map((m) => m.id)).toContain(target150.id);
    expect(around.length).toBe(51);
    expect(aylin.useChannelMessageStore.getState().highlightedMessageId).toBe(target150.id);

    await aylin.loadLatestChannelMessages(generalId);
    // No window here: say the user is looking at it.
    aylin.setWindowInViewForTests(() => true);
    aylin.useReadStateStore.getState().setViewportState(generalId, true);
    await aylin.syncReadMarker(generalId);
    const readState = aylin.useReadStateStore.getState();
    expect(readState.counts[generalId]).toBe(0);
    expect(readState.lastReadMessageId[generalId]).toBe(listed(aylin, generalId).at(-1)!.id);
  });
});

describe('two users in one channel', () => {
  beforeAll(async () => {
    await deniz.openFirstServer();
    await deniz.loadLatestChannelMessages(generalId);
    for (const client of [aylin, deniz]) {
      await client.realtime.startSignalR();
      await client.realtime.joinChannel(generalId);
    }
  });

  it("see each other's messages, edits, deletions and typing", async () => {
    const posted = await say(deniz, 'Merhaba Aylin');
    await eventually(() => listed(aylin, generalId).some((m) => m.id === posted.id), 'the message at aylin');

    await deniz.messageApi.edit(generalId, posted.id, { content: 'Merhaba Aylin, nasılsın?' });
    await eventually(
      () => listed(aylin, generalId).find((m) => m.id === posted.id)?.content === 'Merhaba Aylin, nasılsın?',
      'the edit at aylin',
    );

    await aylin.reactToChannelMessage(generalId, posted.id, { unicodeEmoji: '👋' }, 'add');
    const reactionsAt = (client: Client) =>
      listed(client, generalId)
        .find((m) => m.id === posted.id)
        ?.reactions.map((r) => [r.key, r.count, r.reactedByCurrentUser]);
    await eventually(() => reactionsAt(deniz)?.length, 'the reaction at deniz');
    expect(reactionsAt(deniz)).toEqual([['👋', 1, false]]);
    // The broadcast reaches the reacting client too; its own reaction is still counted once.
    await new Promise((resolve) => setTimeout(resolve, 100));
    expect(reactionsAt(aylin)).toEqual([['👋', 1, true]]);

    const reply = await say(aylin, 'İyiyim, sen?');
    await eventually(() => listed(deniz, generalId).some((m) => m.id === reply.id), 'the reply at deniz');
    await aylin.messageApi.delete(generalId, reply.id);
    await eventually(() => !listed(deniz, generalId).some((m) => m.id === reply.id), 'the deletion at deniz');

    await aylin.realtime.sendTyping(generalId);
    const typing = await eventually(
      () => deniz.realtime.useConnectionStore.getState().typing[generalId],
      'typing at deniz',
    );
    expect(typing.map((e) => e.userId)).toEqual([aylinId]);
    // Nobody sees their own typing.
    expect(aylin.realtime.useConnectionStore.getState().typing[generalId]).toBeUndefined();

    const latency = await eventually(
      () => aylin.realtime.useConnectionStore.getState().latencyMs !== null,
      'a latency',
    );
    expect(latency).toBe(true);
  });

  it('a cut connection reconnects on schedule, rejoins and shows what was posted meanwhile', async () => {
    const statuses: string[] = [];
    const stopWatching = aylin.realtime.useConnectionStore.subscribe((s, prev) => {
      if (s.status !== prev.status) statuses.push(s.status);
    });
    const cutAt = Date.now();
    // Refused for 2.5 s: the attempts at 0 and 1 s fail, the one at 4 s gets through.
    await devCall(service, '/hub/cut', { userId: aylinId, refuseReconnectMs: 2500 });
    await eventually(() => aylin.realtime.useConnectionStore.getState().status === 'connecting', 'reconnecting');

    const missed = await say(deniz, 'Bunu bağlantın koptuğunda yazdım');

    await eventually(() => aylin.realtime.useConnectionStore.getState().status === 'connected', 'reconnected', 15_000);
    const reconnectedAfter = Date.now() - cutAt;
    expect(reconnectedAfter).toBeGreaterThanOrEqual(3900);
    expect(reconnectedAfter).toBeLessThan(9000);
    expect(statuses).toEqual(['connecting', 'connected']);

    await eventually(() => listed(aylin, generalId).some((m) => m.id === missed.id), 'the missed message');
    await eventually(() => aylin.realtime.joinedGroups().channelId === generalId, 'the channel group again');

    // The groups are really joined again: new events reach the reconnected client.
    const after = await say(deniz, 'Tekrar hoş geldin');
    await eventually(() => listed(aylin, generalId).some((m) => m.id === after.id), 'a message after the reconnect');
    const ids = listed(aylin, generalId).map((m) => m.id);
    expect(new Set(ids).size).toBe(ids.length);
    stopWatching();
  }, 30_000);
});
