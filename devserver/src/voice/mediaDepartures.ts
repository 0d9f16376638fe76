import { WebhookReceiver } from 'livekit-server-sdk';
import { voiceRoomOfMediaName, type VoiceRoomKey } from './voiceRooms.js';

/** A user whose media connection to a voice room has really ended. */
export interface MediaDeparture {
  room: VoiceRoomKey;
  userId: string;
  /** When the departed media participant joined, in ms since the epoch. */
  joinedAtMs: number;
}

export class WebhookRejected extends Error {}

/**
 * Reads one event posted by the media server. The Authorization header must be a token signed with
 * the media key pair whose sha256 claim matches the body; anything else throws WebhookRejected.
 * Returns the departure it reports, or null for an event that removes nobody (a join, another
 * kind, a room this service never minted).
 */
export async function readMediaDeparture(
  keys: { apiKey: string; apiSecret: string }, body: string, authorization: string | undefined,
): Promise<MediaDeparture | null> {
  let event;
  try {
    event = await new WebhookReceiver(keys.apiKey, keys.apiSecret).receive(body, authorization);
  } catch (error) {
    throw new WebhookRejected((error as Error).message);
  }
  if (event.event !== 'participant_left' || !event.room || !event.participant?.identity) return null;
  const room = voiceRoomOfMediaName(event.room.name);
  if (!room) return null;
  const participant = event.participant;
  // Older senders fill only the seconds; zero (unknown) matches no stay, so nobody is removed.
  const joinedAtMs = participant.joinedAtMs > 0n ? Number(participant.joinedAtMs) : Number(participant.joinedAt) * 1000;
  return { room, userId: participant.identity, joinedAtMs };
}
