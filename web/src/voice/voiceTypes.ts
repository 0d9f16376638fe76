/** The media server's room object; the voice session service owns its real type. */
export type VoiceRoomHandle = object;
/** A media-server track (video or audio); the voice session service owns its real type. */
export type MediaTrackHandle = object;

/** One row of a voice room; the media server's participant identity is the user id. */
export interface VoiceParticipant {
  userId: string;
  displayName: string;
  avatarUrl: string | null;
  isMuted: boolean;
  isSpeaking: boolean;
  isScreenSharing: boolean;
  /** "Browser tab", "Window", "Full screen" or "Screen"; null when not sharing. */
  screenShareLabel: string | null;
}

export interface ScreenShareEntry {
  userId: string;
  displayName: string;
  /** "{value} share" with the surface label filled in. */
  label: string;
  surfaceLabel: string;
  /** The own share. */
  isLocal: boolean;
  videoTrack: MediaTrackHandle | null;
  audioTrack: MediaTrackHandle | null;
}

export interface CameraTrackEntry {
  userId: string;
  isLocal: boolean;
  videoTrack: MediaTrackHandle;
}

export interface ScreenSharePreferences {
  resolution: '720p' | '900p' | '1080p';
  frameRate: 30 | 60;
  includeAudio: boolean;
  contentHint: 'motion' | 'detail' | 'text';
}

export type VoiceScope = 'channel' | 'conversation';

/** A room by its scope and id: a voice or stage channel, or a conversation's call. */
export interface RoomTarget {
  scope: VoiceScope;
  roomId: string;
}
export type ConnectionQuality = 'excellent' | 'good' | 'poor' | 'lost' | 'unknown';
