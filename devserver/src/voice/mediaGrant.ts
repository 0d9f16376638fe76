import { SignJWT } from 'jose';
import { existsSync, readFileSync } from 'node:fs';

/** Where the media server is and the key pair it verifies room tokens with. */
export interface MediaServerLink {
  /** Address clients connect to, e.g. ws://127.0.0.1:7880. */
  url: string;
  /** The media server's key file (`media-keys.json` in its data directory). */
  keysFile?: string;
}

export interface RoomTokenRequest {
  room: string;
  identity: string;
  name: string;
  canPublishMicrophone: boolean;
  canShareScreen: boolean;
}

const TOKEN_TTL_SECONDS = 6 * 60 * 60;

/**
 * Reads the media server's key pair. The file is read at every join, so the media server may
 * start (and create it) after this service. Null when voice is not set up.
 */
export function readMediaKeys(link: MediaServerLink): { apiKey: string; apiSecret: string } | null {
  if (!link.keysFile || !existsSync(link.keysFile)) return null;
  try {
    const parsed = JSON.parse(readFileSync(link.keysFile, 'utf8')) as { apiKey?: unknown; apiSecret?: unknown };
    return typeof parsed.apiKey === 'string' && typeof parsed.apiSecret === 'string'
      ? { apiKey: parsed.apiKey, apiSecret: parsed.apiSecret }
      : null;
  } catch {
    return null;
  }
}

/**
 * A room token in the media server's format: an HS256 JWT from the key pair, naming the room,
 * the participant and the sources it may send. Subscribing is always allowed.
 */
export async function mintRoomToken(
  keys: { apiKey: string; apiSecret: string },
  request: RoomTokenRequest,
): Promise<string> {
  const sources = [
    ...(request.canPublishMicrophone ? ['microphone'] : []),
    ...(request.canShareScreen ? ['camera', 'screen_share', 'screen_share_audio'] : []),
  ];
  return new SignJWT({
    name: request.name,
    video: {
      room: request.room,
      roomJoin: true,
      canSubscribe: true,
      canPublishData: true,
      canPublish: sources.length > 0,
      canPublishSources: sources,
    },
  })
    .setProtectedHeader({ alg: 'HS256' })
    .setIssuer(keys.apiKey)
    .setSubject(request.identity)
    .setJti(request.identity)
    .setNotBefore(Math.floor(Date.now() / 1000) - 5)
    .setExpirationTime(Math.floor(Date.now() / 1000) + TOKEN_TTL_SECONDS)
    .sign(new TextEncoder().encode(keys.apiSecret));
}
