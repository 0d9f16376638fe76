import type { AccessTokens } from '../auth/accessTokens.js';
import type { Db } from '../db/database.js';
import type { ChatHub } from '../hub/chatHub.js';
import type { GifStandIn } from '../gifs/klipyStandIn.js';
import type { UploadStorage } from '../storage/uploadStorage.js';
import type { MediaServerLink } from '../voice/mediaGrant.js';
import type { VoiceRooms } from '../voice/voiceRooms.js';
import type { ActionLimits } from './actionLimits.js';
import type { MessageRecords } from './messages.js';
import type { Notifications } from './notifications.js';
import type { SessionPolicy } from './sessions.js';

/** Everything a route or hub method needs; passed explicitly, never reached globally. */
export interface AppContext {
  db: Db;
  tokens: AccessTokens;
  /** Refresh grace window and session lifetimes. */
  sessionPolicy: SessionPolicy;
  hub: ChatHub;
  storage: UploadStorage;
  notifications: Notifications;
  /** Per-user limits on sending, editing, reacting and typing. */
  limits: ActionLimits;
  records: MessageRecords;
  /** Who is in which voice room. */
  voice: VoiceRooms;
  /** The media server voice joins are granted for. */
  media: MediaServerLink;
  /** Origin under which this service is reached, for upload targets and file links. */
  origin: string;
  dev: boolean;
  /** The loopback GIF provider stand-in; absent when GIFs are switched off. */
  gifStandIn?: GifStandIn;
  /** Address of a generated demo image (stickers). */
  demoMediaUrl(name: string): string;
  log(line: string): void;
}
