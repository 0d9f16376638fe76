import { create } from '../core/store';
import {
  mapEveryList,
  normaliseParticipants,
  patchRow,
  upsertRow,
  withoutUser,
  type ParticipantMap,
} from './participantLists';
import type {
  CameraTrackEntry,
  ConnectionQuality,
  ScreenShareEntry,
  ScreenSharePreferences,
  VoiceParticipant,
  VoiceRoomHandle,
  VoiceScope,
} from './voiceTypes';

export const DEFAULT_SCREEN_SHARE_PREFERENCES: ScreenSharePreferences = Object.freeze({
  resolution: '1080p',
  frameRate: 30,
  includeAudio: false,
  contentHint: 'text',
});

export interface VoiceFields {
  /** Voice scope of the joined room. */
  activeScope: VoiceScope | null;
  /** The joined server voice or stage channel (scope `channel` only). */
  activeChannelId: string | null;
  /** The conversation whose call is joined (scope `conversation` only). */
  activeConversationId: string | null;
  /** The media-server room of the current connection. */
  room: VoiceRoomHandle | null;
  /** Rows of the joined room, the own row included. */
  participants: VoiceParticipant[];
  /** Occupants of every known server voice or stage channel. */
  channelParticipants: ParticipantMap;
  /** Occupants of the calls of known conversations. */
  conversationParticipants: ParticipantMap;
  /** The own microphone does not transmit (what the controls show). */
  isMuted: boolean;
  /** The join answer allows the own microphone. */
  canPublishMicrophone: boolean;
  /** No microphone could be opened in this room (none present, or access refused): listening only. */
  microphoneUnavailable: boolean;
  /** The join answer allows screen sharing. */
  canShareScreen: boolean;
  /** The user's own mute toggle. */
  manualMutePreference: boolean;
  /** The push-to-talk key is held. */
  pushToTalkPressed: boolean;
  /** The user's deafen toggle. */
  isDeafened: boolean;
  /** A join is in progress. */
  connecting: boolean;
  /** The own connection quality as the media server reports it. */
  connectionQuality: ConnectionQuality;
  /** Every live screen share in the room, the own included. */
  screenShares: ScreenShareEntry[];
  /** Whose share the centre panel shows; null = no share view open. */
  activeScreenShareUserId: string | null;
  /** A screen-share start is in progress. */
  screenShareStarting: boolean;
  /** The profile for the next screen-share start (lasts one session). */
  screenSharePreferences: ScreenSharePreferences;
  /** Every live camera video in the room. */
  cameraTracks: CameraTrackEntry[];
  /** The own camera is on. */
  localCameraEnabled: boolean;
  /** A camera switch is in progress. */
  cameraStarting: boolean;
}

export interface VoiceActions {
  setRoom(room: VoiceRoomHandle | null): void;
  setActiveChannel(channelId: string | null): void;
  setActiveConversation(conversationId: string | null): void;
  setParticipants(rows: VoiceParticipant[]): void;
  setChannelParticipantsSnapshot(
    channelIds: string[],
    rowsByChannel: Record<string, VoiceParticipant[] | undefined>,
  ): void;
  setConversationParticipantsSnapshot(
    conversationIds: string[],
    rowsByConversation: Record<string, VoiceParticipant[] | undefined>,
  ): void;
  updateUserProfile(userId: string, patch: Partial<VoiceParticipant>): void;
  updateParticipant(userId: string, patch: Partial<VoiceParticipant>): void;
  addParticipant(row: VoiceParticipant): void;
  removeParticipant(userId: string): void;
  upsertChannelParticipant(channelId: string, row: VoiceParticipant): void;
  removeChannelParticipant(channelId: string, userId: string): void;
  upsertConversationParticipant(conversationId: string, row: VoiceParticipant): void;
  removeConversationParticipant(conversationId: string, userId: string): void;
  setMuted(muted: boolean): void;
  setMicrophoneUnavailable(unavailable: boolean): void;
  setSessionPublishCapabilities(canPublishMicrophone: boolean, canShareScreen: boolean): void;
  setManualMutePreference(muted: boolean): void;
  setPushToTalkPressed(pressed: boolean): void;
  setDeafened(deafened: boolean): void;
  setConnecting(connecting: boolean): void;
  setConnectionQuality(quality: ConnectionQuality): void;
  setScreenShares(shares: ScreenShareEntry[]): void;
  setActiveScreenShare(userId: string | null): void;
  setScreenShareStarting(starting: boolean): void;
  setScreenSharePreferences(preferences: ScreenSharePreferences): void;
  setCameraTracks(tracks: CameraTrackEntry[]): void;
  setLocalCameraEnabled(enabled: boolean): void;
  setCameraStarting(starting: boolean): void;
  /** Ends a voice session; the occupancy maps stay. */
  resetConnection(): void;
  /** Back to the defaults, occupancy included (sign-out). */
  resetAll(): void;
}

export type VoiceState = VoiceFields & VoiceActions;

export function createVoiceDefaults(): VoiceFields {
  return {
    activeScope: null,
    activeChannelId: null,
    activeConversationId: null,
    room: null,
    participants: [],
    channelParticipants: {},
    conversationParticipants: {},
    isMuted: false,
    canPublishMicrophone: false,
    microphoneUnavailable: false,
    canShareScreen: false,
    manualMutePreference: false,
    pushToTalkPressed: false,
    isDeafened: false,
    connecting: false,
    connectionQuality: 'unknown',
    screenShares: [],
    activeScreenShareUserId: null,
    screenShareStarting: false,
    screenSharePreferences: { ...DEFAULT_SCREEN_SHARE_PREFERENCES },
    cameraTracks: [],
    localCameraEnabled: false,
    cameraStarting: false,
  };
}

type MapField = 'channelParticipants' | 'conversationParticipants';

/** Where the joined room's occupancy list lives, or null without a joined room. */
function activeRoomList(state: VoiceFields): { field: MapField; id: string } | null {
  if (state.activeScope === 'channel' && state.activeChannelId) {
    return { field: 'channelParticipants', id: state.activeChannelId };
  }
  if (state.activeScope === 'conversation' && state.activeConversationId) {
    return { field: 'conversationParticipants', id: state.activeConversationId };
  }
  return null;
}

function snapshot(
  map: ParticipantMap,
  ids: string[],
  rowsById: Record<string, VoiceParticipant[] | undefined>,
): ParticipantMap {
  const next = { ...map };
  for (const id of ids) next[id] = normaliseParticipants(rowsById[id] ?? []);
  return next;
}

export const useVoiceStore = create<VoiceState>()((set, get) => {
  /** Sets a plain field unless it already holds the value. */
  const setFlag = <K extends keyof VoiceFields>(key: K, value: VoiceFields[K]) => {
    if (Object.is(get()[key], value)) return;
    set({ [key]: value } as Pick<VoiceFields, K>);
  };

  /** Replaces one list of an occupancy map. */
  const setMapList = (field: MapField, id: string, rows: VoiceParticipant[]) => {
    set((state) => ({ [field]: { ...state[field], [id]: rows } }) as Pick<VoiceFields, MapField>);
  };

  return {
    ...createVoiceDefaults(),

    setRoom: (room) => setFlag('room', room),

    setActiveChannel: (channelId) =>
      set({
        activeScope: channelId === null ? null : 'channel',
        activeChannelId: channelId,
        activeConversationId: null,
      }),

    setActiveConversation: (conversationId) =>
      set({
        activeScope: conversationId === null ? null : 'conversation',
        activeConversationId: conversationId,
        activeChannelId: null,
      }),

    setParticipants: (rows) => {
      const participants = normaliseParticipants(rows);
      const active = activeRoomList(get());
      if (!active) {
        set({ participants });
        return;
      }
      set((state) => ({ participants, [active.field]: { ...state[active.field], [active.id]: participants } }));
    },

    setChannelParticipantsSnapshot: (channelIds, rowsByChannel) =>
      set((state) => ({ channelParticipants: snapshot(state.channelParticipants, channelIds, rowsByChannel) })),

    setConversationParticipantsSnapshot: (conversationIds, rowsByConversation) =>
      set((state) => ({
        conversationParticipants: snapshot(state.conversationParticipants, conversationIds, rowsByConversation),
      })),

    updateUserProfile: (userId, patch) =>
      set((state) => {
        const update = (rows: readonly VoiceParticipant[]) => patchRow(rows, userId, patch);
        const screenShares =
          patch.displayName !== undefined && state.screenShares.some((share) => share.userId === userId)
            ? state.screenShares.map((share) =>
                share.userId === userId ? { ...share, displayName: patch.displayName as string } : share,
              )
            : state.screenShares;
        return {
          participants: update(state.participants) as VoiceParticipant[],
          channelParticipants: mapEveryList(state.channelParticipants, update),
          conversationParticipants: mapEveryList(state.conversationParticipants, update),
          screenShares,
        };
      }),

    updateParticipant: (userId, patch) => {
      const state = get();
      const participants = patchRow(state.participants, userId, patch) as VoiceParticipant[];
      const active = activeRoomList(state);
      // A room without a list yet starts from the rows of the joined room.
      const roomRows = active ? (state[active.field][active.id] ?? state.participants) : null;
      const patchedRoomRows = roomRows ? patchRow(roomRows, userId, patch) : null;
      if (participants === state.participants && patchedRoomRows === roomRows) return;
      const next: Partial<VoiceFields> = { participants };
      if (active && patchedRoomRows !== roomRows) {
        next[active.field] = { ...state[active.field], [active.id]: patchedRoomRows as VoiceParticipant[] };
      }
      set(next);
    },

    addParticipant: (row) => {
      const state = get();
      const active = activeRoomList(state);
      const next: Partial<VoiceFields> = { participants: upsertRow(state.participants, row) };
      if (active) {
        const roomRows = state[active.field][active.id] ?? state.participants;
        next[active.field] = { ...state[active.field], [active.id]: upsertRow(roomRows, row) };
      }
      set(next);
    },

    removeParticipant: (userId) =>
      set((state) => {
        const active = activeRoomList(state);
        const next: Partial<VoiceFields> = {
          participants: withoutUser(state.participants, userId),
          screenShares: state.screenShares.filter((share) => share.userId !== userId),
        };
        if (state.activeScreenShareUserId === userId) next.activeScreenShareUserId = null;
        if (active && state[active.field][active.id]) {
          next[active.field] = {
            ...state[active.field],
            [active.id]: withoutUser(state[active.field][active.id], userId),
          };
        }
        return next;
      }),

    upsertChannelParticipant: (channelId, row) =>
      setMapList('channelParticipants', channelId, upsertRow(get().channelParticipants[channelId] ?? [], row)),

    removeChannelParticipant: (channelId, userId) => {
      const rows = get().channelParticipants[channelId];
      if (rows?.some((row) => row.userId === userId))
        setMapList('channelParticipants', channelId, withoutUser(rows, userId));
    },

    upsertConversationParticipant: (conversationId, row) =>
      setMapList(
        'conversationParticipants',
        conversationId,
        upsertRow(get().conversationParticipants[conversationId] ?? [], row),
      ),

    removeConversationParticipant: (conversationId, userId) => {
      const rows = get().conversationParticipants[conversationId];
      if (rows?.some((row) => row.userId === userId)) {
        setMapList('conversationParticipants', conversationId, withoutUser(rows, userId));
      }
    },

    setMuted: (muted) => setFlag('isMuted', muted),
    setMicrophoneUnavailable: (unavailable) => setFlag('microphoneUnavailable', unavailable),
    setSessionPublishCapabilities: (canPublishMicrophone, canShareScreen) => {
      const state = get();
      if (state.canPublishMicrophone === canPublishMicrophone && state.canShareScreen === canShareScreen) return;
      set({ canPublishMicrophone, canShareScreen });
    },
    setManualMutePreference: (muted) => setFlag('manualMutePreference', muted),
    setPushToTalkPressed: (pressed) => setFlag('pushToTalkPressed', pressed),
    setDeafened: (deafened) => setFlag('isDeafened', deafened),
    setConnecting: (connecting) => setFlag('connecting', connecting),
    setConnectionQuality: (quality) => setFlag('connectionQuality', quality),

    setScreenShares: (shares) =>
      set((state) => ({
        screenShares: shares,
        activeScreenShareUserId: shares.some((share) => share.userId === state.activeScreenShareUserId)
          ? state.activeScreenShareUserId
          : null,
      })),
    setActiveScreenShare: (userId) => setFlag('activeScreenShareUserId', userId),
    setScreenShareStarting: (starting) => setFlag('screenShareStarting', starting),
    setScreenSharePreferences: (preferences) => setFlag('screenSharePreferences', preferences),

    setCameraTracks: (tracks) =>
      set((state) => ({
        cameraTracks: tracks,
        localCameraEnabled: tracks.some((track) => track.isLocal) ? state.localCameraEnabled : false,
      })),
    setLocalCameraEnabled: (enabled) => setFlag('localCameraEnabled', enabled),
    setCameraStarting: (starting) => setFlag('cameraStarting', starting),

    resetConnection: () =>
      set((state) => ({
        ...createVoiceDefaults(),
        channelParticipants: state.channelParticipants,
        conversationParticipants: state.conversationParticipants,
      })),
    resetAll: () => set(createVoiceDefaults()),
  };
});

export const selectActiveRoomId = (state: VoiceFields): string | null =>
  state.activeScope === 'channel' ? state.activeChannelId : state.activeConversationId;
