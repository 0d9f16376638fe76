import { TrackSource } from '@livekit/protocol';
import type { ClaimGrants } from 'livekit-server-sdk';

/** What a verified room token lets its holder do. */
export interface RoomGrant {
  room: string;
  identity: string;
  name: string;
  metadata: string;
  canPublish: boolean;
  canSubscribe: boolean;
  canPublishData: boolean;
  /** Empty means every source. */
  canPublishSources: TrackSource[];
}

const SOURCE_NAMES: Record<string, TrackSource> = {
  camera: TrackSource.CAMERA,
  microphone: TrackSource.MICROPHONE,
  screen_share: TrackSource.SCREEN_SHARE,
  screen_share_audio: TrackSource.SCREEN_SHARE_AUDIO,
};

/** Reads the room grant of verified claims; null when they do not allow joining a room. */
export function readRoomGrant(claims: ClaimGrants): RoomGrant | null {
  const video = claims.video;
  const identity = typeof claims.sub === 'string' ? claims.sub : '';
  if (!video?.roomJoin || !video.room || !identity) return null;
  const sources = (video.canPublishSources ?? []).map((s: unknown) =>
    typeof s === 'number' ? (s as TrackSource) : SOURCE_NAMES[String(s).toLowerCase()],
  );
  return {
    room: video.room,
    identity,
    name: typeof claims.name === 'string' ? claims.name : '',
    metadata: typeof claims.metadata === 'string' ? claims.metadata : '',
    canPublish: video.canPublish ?? true,
    canSubscribe: video.canSubscribe ?? true,
    canPublishData: video.canPublishData ?? true,
    canPublishSources: sources.filter((s): s is TrackSource => s !== undefined),
  };
}

export function maySendSource(grant: RoomGrant, source: TrackSource): boolean {
  return grant.canPublish && (grant.canPublishSources.length === 0 || grant.canPublishSources.includes(source));
}
