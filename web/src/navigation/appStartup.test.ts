import { useCommunityStore } from '../core/community/communityStore';
import { useConversationStore } from '../core/conversations/conversationStore';
import { summary } from '../test/fixtures/storeFixtures';
import { useWorkspaceStore } from '../core/workspace/workspaceStore';
import { channel, server } from '../test/fixtures/records';
import type { VoiceResumeTarget } from '../voice/voiceResume';
import { runAppStartup, type StartupDeps } from './appStartup';

function deps(extra: Partial<StartupDeps> = {}) {
  const calls: string[] = [];
  const base: StartupDeps = {
    loadServers: async () => [server('s1'), server('s2')],
    loadNotificationCenter: async () => void calls.push('notifications'),
    loadFriends: async () => void calls.push('friends'),
    loadConversations: async () => void calls.push('conversations'),
    loadOwnPresence: async () => void calls.push('presence'),
    startRealtime: async () => void calls.push('hub'),
    openServer: async (id) => void calls.push(`open ${id}`),
    selectChannel: (c) => void calls.push(`select ${c.id}`),
    voiceResume: null,
    ...extra,
  };
  return { deps: base, calls };
}

describe('app page start', () => {
  beforeEach(() => {
    useCommunityStore.getState().reset();
    useConversationStore.getState().reset();
    useWorkspaceStore.getState().reset();
  });

  it('loads everything, starts the hub and opens the first server', async () => {
    const { deps: d, calls } = deps();
    await runAppStartup(d);
    expect(useCommunityStore.getState().servers.map((s) => s.id)).toEqual(['s1', 's2']);
    expect(calls.slice(0, 4).sort()).toEqual(['conversations', 'friends', 'notifications', 'presence']);
    expect(calls.slice(4)).toEqual(['hub', 'open s1']);
  });

  it('keeps a server joined while the list loaded, and stays on it', async () => {
    const { deps: d, calls } = deps({
      loadServers: async () => {
        // An invite link joined at sign-in answers before the list, which does not hold it yet.
        useCommunityStore.getState().addServer(server('joined'));
        useCommunityStore.getState().setActiveServer('joined');
        return [server('s1')];
      },
    });
    await runAppStartup(d);
    expect(useCommunityStore.getState().servers.map((s) => s.id)).toEqual(['s1', 'joined']);
    expect(useCommunityStore.getState().activeServerId).toBe('joined');
    expect(calls.some((c) => c.startsWith('open'))).toBe(false);
  });

  it('opens without servers and without the hub when the server list fails', async () => {
    const { deps: d, calls } = deps({ loadServers: async () => Promise.reject(new Error('down')) });
    await runAppStartup(d);
    expect(calls).not.toContain('hub');
    expect(calls.some((c) => c.startsWith('open'))).toBe(false);
  });

  it('resumes an interrupted server voice room instead of opening the first server', async () => {
    const room = channel('room', 0, null, { type: 'voice', serverId: 's2' });
    const { deps: d, calls } = deps({
      openServer: async (id) => {
        calls.push(`open ${id}`);
        useCommunityStore.getState().setChannels(id, [channel('general', 0), room]);
      },
      voiceResume: {
        readTarget: () => ({ serverId: 's2', channelId: 'room', conversationId: null }),
        joinConversationVoice: async () => undefined,
        discard: () => void calls.push('discard'),
      },
    });
    await runAppStartup(d);
    expect(calls.slice(4)).toEqual(['hub', 'open s2', 'select room']);
  });

  it.each<[string, VoiceResumeTarget, string[]]>([
    ['a server that is gone', { serverId: 'gone', channelId: 'room', conversationId: null }, ['open s1']],
    ['a channel that is gone', { serverId: 's2', channelId: 'gone', conversationId: null }, ['open s2']],
    ['a conversation that is gone', { serverId: null, channelId: null, conversationId: 'gone' }, ['open s1']],
  ])('resumes nothing from %s and puts the mute and deafen back', async (_, target, opened) => {
    const { deps: d, calls } = deps({
      voiceResume: {
        readTarget: () => target,
        joinConversationVoice: async () => void calls.push('join'),
        discard: () => void calls.push('discard'),
      },
    });
    await runAppStartup(d);
    expect(calls.filter((c) => c.startsWith('open') || c === 'join' || c.startsWith('select'))).toEqual(opened);
    expect(calls.filter((c) => c === 'discard')).toHaveLength(1);
  });

  it('puts the mute and deafen back when resuming fails', async () => {
    const { deps: d, calls } = deps({
      openServer: async (id) => {
        calls.push(`open ${id}`);
        if (id === 's2') throw new Error('down');
      },
      voiceResume: {
        readTarget: () => ({ serverId: 's2', channelId: 'room', conversationId: null }),
        joinConversationVoice: async () => undefined,
        discard: () => void calls.push('discard'),
      },
    });
    await runAppStartup(d);
    expect(calls).toContain('discard');
  });

  it('resumes a conversation call in the home space', async () => {
    const joined: string[] = [];
    const { deps: d, calls } = deps({
      loadConversations: async () => useConversationStore.getState().setConversationSummaries([summary('d1')]),
      voiceResume: {
        readTarget: () => ({ serverId: null, channelId: null, conversationId: 'd1' }),
        joinConversationVoice: async (id) => void joined.push(id),
        discard: () => void joined.push('discard'),
      },
    });
    await runAppStartup(d);
    expect(joined).toEqual(['d1']);
    expect(useWorkspaceStore.getState()).toMatchObject({ activeWorkspace: 'friends', selectedConversationId: 'd1' });
    expect(calls.some((c) => c.startsWith('open'))).toBe(false);
  });
});
