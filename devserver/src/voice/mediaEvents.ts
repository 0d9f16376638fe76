import { WebhookReceiver } from 'livekit-server-sdk';
import { voiceRoomOfMediaName, type VoiceRoomKey } from './voiceRooms.js';

/** A user whose media connection to a voice room began, or has really ended. */
export interface MediaParticipantEvent {
  kind: 'joined' | 'left';
  room: VoiceRoomKey;
  userId: string;
  /** When that media participant joined, in ms since the epoch. */
  joinedAtMs: number;
}

export class WebhookRejected extends Error {}

/**
 * Reads one event posted by the media server. The Authorization header must be a token signed with
 * the media key pair whose sha256 claim matches the body; anything else throws WebhookRejected.
 * Returns the participant event it reports, or null for one this service has no use for (another
 * kind, a room it never minted).
 */
export async function readMediaEvent(
  keys: { apiKey: string; apiSecret: string },
  body: string,
  authorization: string | undefined,
): Promise<MediaParticipantEvent | null> {
  let event;
  try {
    event = await new WebhookReceiver(keys.apiKey, keys.apiSecret).receive(body, authorization);
  } catch (error) {
    throw new WebhookRejected((error as Error).message);
  }
  const kind = event.event === 'participant_left' ? 'left' : event.event === 'participant_joined' ? 'joined' : null;
  if (!kind || !event.room || !event.participant?.identity) return null;
  const room = voiceRoomOfMediaName(event.room.name);
  if (!room) return null;
  const participant = event.participant;
  // A sender may fill only the seconds; zero (unknown) matches no stay, so nobody is removed.
  const joinedAtMs = participant.joinedAtMs > 0n ? Number(participant.joinedAtMs) : Number(participant.joinedAt) * 1000;
  return { kind, room, userId: participant.identity, joinedAtMs };
}
