import { TrackSource } from '@livekit/protocol';
const SOURCE_NAMES = {
    camera: TrackSource.CAMERA,
    microphone: TrackSource.MICROPHONE,
    screen_share: TrackSource.SCREEN_SHARE,
    screen_share_audio: TrackSource.SCREEN_SHARE_AUDIO,
};
/** Reads the room grant of verified claims; null when they do not allow joining a room. */
export function readRoomGrant(claims) {
    const video = claims.video;
    const identity = typeof claims.sub === 'string' ? claims.sub : '';
    if (!video?.roomJoin || !video.room || !identity)
        return null;
    const sources = (video.canPublishSources ?? []).map((s) => typeof s === 'number' ? s : SOURCE_NAMES[String(s).toLowerCase()]);
    return {
        room: video.room,
        identity,
        name: typeof claims.name === 'string' ? claims.name : '',
        metadata: typeof claims.metadata === 'string' ? claims.metadata : '',
        canPublish: video.canPublish ?? true,
        canSubscribe: video.canSubscribe ?? true,
        canPublishData: video.canPublishData ?? true,
        canPublishSources: sources.filter((s) => s !== undefined),
    };
}
export function maySendSource(grant, source) {
    return grant.canPublish && (grant.canPublishSources.length === 0 || grant.canPublishSources.includes(source));
}
//# sourceMappingURL=grants.js.map