import { create } from '../store';
import type { Category, Channel, Member, MemberDirectoryPage, Role, Server, ServerCommand } from '../api/types';
import { patchMember, patchMemberEverywhere, mergeDirectoryPage } from './memberRules';
import { withEntry, withoutEntry } from '../messages/listRules';
import { firstTextChannel } from './channelRules';

export interface MemberDirectoryState {
  nextCursor: string | null;
  loading: boolean;
}

type PerServer<T> = Record<string, readonly T[]>;

export interface CommunityState {
  /** Servers the user belongs to, in the order received. */
  servers: readonly Server[];
  activeServerId: string | null;
  /** Server id → categories. */
  categories: PerServer<Category>;
  /** Server id → channels. */
  channels: PerServer<Channel>;
  /** Server id → the full member list. */
  members: PerServer<Member>;
  /** Server id → the directory pages loaded so far. */
  memberDirectory: PerServer<Member>;
  /** Server id → paging state of the directory. */
  memberDirectoryState: Record<string, MemberDirectoryState>;
  /** Server id → roles. */
  roles: PerServer<Role>;
  /** Server id → slash commands. */
  commands: PerServer<ServerCommand>;
  /** The channel shown, voice included. */
  activeChannelId: string | null;
  /** The last text channel, kept while a voice room is shown. */
  activeTextChannelId: string | null;
}

/** Member fields that a profile change carries. */
export type MemberProfilePatch = Partial<Pick<Member, 'displayName' | 'avatarUrl' | 'username'>>;

export interface CustomStatus {
  text: string | null;
  emoji: string | null;
}

export interface CommunityActions {
  setServers(servers: readonly Server[]): void;
  addServer(server: Server): void;
  updateServer(server: Server): void;
  removeServer(serverId: string): void;
  setActiveServer(serverId: string | null): void;
  setCategories(serverId: string, categories: readonly Category[]): void;
  setChannels(serverId: string, channels: readonly Channel[]): void;
  setMembers(serverId: string, members: readonly Member[]): void;
  setRoles(serverId: string, roles: readonly Role[]): void;
  setCommands(serverId: string, commands: readonly ServerCommand[]): void;
  addCategory(category: Category): void;
  addChannel(channel: Channel): void;
  setMemberDirectoryPage(serverId: string, page: MemberDirectoryPage): void;
  appendMemberDirectoryPage(serverId: string, page: MemberDirectoryPage): void;
  setMemberDirectoryLoading(serverId: string, loading: boolean): void;
  updateMemberRoles(serverId: string, userId: string, roleIds: string[]): void;
  updateMemberMute(serverId: string, userId: string, isMuted: boolean): void;
  updateMemberTextMute(serverId: string, userId: string, isTextMuted: boolean): void;
  updateMemberTimeout(serverId: string, userId: string, timedOutUntil: string | null): void;
  updateMemberMentionsEnabled(serverId: string, userId: string, mentionsEnabled: boolean): void;
  updateMemberStatus(userId: string, status: string, custom?: CustomStatus): void;
  updateMemberProfile(userId: string, fields: MemberProfilePatch): void;
  setActiveChannel(channelId: string | null): void;
  setActiveTextChannel(channelId: string | null): void;
  reset(): void;
}

export type CommunityStore = CommunityState & CommunityActions;

export const initialCommunityState = (): CommunityState => ({
  servers: [],
  activeServerId: null,
  categories: {},
  channels: {},
  members: {},
  memberDirectory: {},
  memberDirectoryState: {},
  roles: {},
  commands: {},
  activeChannelId: null,
  activeTextChannelId: null,
});

const PER_SERVER_MAPS = [
  'categories',
  'channels',
  'members',
  'memberDirectory',
  'memberDirectoryState',
  'roles',
  'commands',
] as const;

export const useCommunityStore = create<CommunityStore>()((set, get) => {
  /** Sets one member field in a server's member list and directory. */
  const patchServerMember = (serverId: string, userId: string, patch: Partial<Member>) =>
    set((state) => {
      const members = patchMember(state.members[serverId], userId, patch);
      const directory = patchMember(state.memberDirectory[serverId], userId, patch);
      if (members === state.members[serverId] && directory === state.memberDirectory[serverId]) return state;
      return {
        members: members ? withEntry(state.members, serverId, members) : state.members,
        memberDirectory: directory ? withEntry(state.memberDirectory, serverId, directory) : state.memberDirectory,
      };
    });

  const patchMemberInAllServers = (userId: string, patch: Partial<Member>) =>
    set((state) => {
      const members = patchMemberEverywhere(state.members, userId, patch);
      const memberDirectory = patchMemberEverywhere(state.memberDirectory, userId, patch);
      return members === state.members && memberDirectory === state.memberDirectory
        ? state
        : { members, memberDirectory };
    });

  return {
    ...initialCommunityState(),

    setServers: (servers) => set({ servers: [...servers] }),
    // The create answer and the hub's announcement of the same server may both arrive.
    addServer: (server) =>
      set((state) =>
        state.servers.some((s) => s.id === server.id)
          ? { servers: state.servers.map((s) => (s.id === server.id ? server : s)) }
          : { servers: [...state.servers, server] },
      ),
    updateServer: (server) =>
      set((state) => {
        const index = state.servers.findIndex((s) => s.id === server.id);
        if (index < 0) return state;
        const servers = state.servers.slice();
        servers[index] = server;
        return { servers };
      }),
    removeServer: (serverId) =>
      set((state) => {
        const next: Partial<CommunityState> = { servers: state.servers.filter((s) => s.id !== serverId) };
        for (const key of PER_SERVER_MAPS) {
          (next as Record<string, unknown>)[key] = withoutEntry(state[key] as Record<string, unknown>, serverId);
        }
        if (state.activeServerId === serverId) {
          next.activeServerId = null;
          next.activeChannelId = null;
          next.activeTextChannelId = null;
        }
        return next;
      }),
    setActiveServer: (serverId) => {
      const channels = serverId ? (get().channels[serverId] ?? []) : [];
      const first = firstTextChannel(channels)?.id ?? null;
      set({ activeServerId: serverId, activeChannelId: first, activeTextChannelId: first });
    },

    setCategories: (serverId, list) => set((s) => ({ categories: { ...s.categories, [serverId]: [...list] } })),
    setChannels: (serverId, list) => set((s) => ({ channels: { ...s.channels, [serverId]: [...list] } })),
    setMembers: (serverId, list) => set((s) => ({ members: { ...s.members, [serverId]: [...list] } })),
    setRoles: (serverId, list) => set((s) => ({ roles: { ...s.roles, [serverId]: [...list] } })),
    setCommands: (serverId, list) => set((s) => ({ commands: { ...s.commands, [serverId]: [...list] } })),
    addCategory: (category) =>
      set((s) => ({
        categories: { ...s.categories, [category.serverId]: [...(s.categories[category.serverId] ?? []), category] },
      })),
    addChannel: (channel) =>
      set((s) => ({
        channels: { ...s.channels, [channel.serverId]: [...(s.channels[channel.serverId] ?? []), channel] },
      })),

    setMemberDirectoryPage: (serverId, page) =>
      set((s) => ({
        memberDirectory: { ...s.memberDirectory, [serverId]: [...(page.members ?? [])] },
        memberDirectoryState: {
          ...s.memberDirectoryState,
          [serverId]: { nextCursor: page.nextCursor ?? null, loading: false },
        },
      })),
    appendMemberDirectoryPage: (serverId, page) =>
      set((s) => ({
        memberDirectory: {
          ...s.memberDirectory,
          [serverId]: mergeDirectoryPage(s.memberDirectory[serverId] ?? [], page.members ?? []),
        },
        memberDirectoryState: {
          ...s.memberDirectoryState,
          [serverId]: { nextCursor: page.nextCursor ?? null, loading: false },
        },
      })),
    setMemberDirectoryLoading: (serverId, loading) =>
      set((s) => {
        const current = s.memberDirectoryState[serverId];
        if (current?.loading === loading) return s;
        return {
          memberDirectoryState: {
            ...s.memberDirectoryState,
            [serverId]: { nextCursor: current?.nextCursor ?? null, loading },
          },
        };
      }),

    updateMemberRoles: (serverId, userId, roleIds) => patchServerMember(serverId, userId, { roleIds: [...roleIds] }),
    updateMemberMute: (serverId, userId, isMuted) => patchServerMember(serverId, userId, { isMuted }),
    updateMemberTextMute: (serverId, userId, isTextMuted) => patchServerMember(serverId, userId, { isTextMuted }),
    updateMemberTimeout: (serverId, userId, timedOutUntil) => patchServerMember(serverId, userId, { timedOutUntil }),
    updateMemberMentionsEnabled: (serverId, userId, mentionsEnabled) =>
      patchServerMember(serverId, userId, { mentionsEnabled }),
    updateMemberStatus: (userId, status, custom) =>
      patchMemberInAllServers(
        userId,
        custom
          ? { status, customStatusText: custom.text ?? null, customStatusEmoji: custom.emoji ?? null }
          : { status },
      ),
    updateMemberProfile: (userId, fields) => {
      const patch: Partial<Member> = {};
      if (fields.displayName !== undefined) patch.displayName = fields.displayName;
      if (fields.avatarUrl !== undefined) patch.avatarUrl = fields.avatarUrl;
      if (fields.username !== undefined) patch.username = fields.username;
      patchMemberInAllServers(userId, patch);
    },

    setActiveChannel: (channelId) => set((s) => (s.activeChannelId === channelId ? s : { activeChannelId: channelId })),
    setActiveTextChannel: (channelId) =>
      set((s) => (s.activeTextChannelId === channelId ? s : { activeTextChannelId: channelId })),
    reset: () => set(initialCommunityState()),
  };
});

export const selectActiveServer = (state: CommunityState): Server | null =>
  state.servers.find((s) => s.id === state.activeServerId) ?? null;
export const selectServerChannels =
  (serverId: string | null) =>
  (state: CommunityState): readonly Channel[] =>
    (serverId && state.channels[serverId]) || EMPTY_CHANNELS;
const EMPTY_CHANNELS: readonly Channel[] = [];
