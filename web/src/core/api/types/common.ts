/** Service identifiers are opaque strings. */
export type Id = string;
/** ISO-8601 text in UTC. */
export type Timestamp = string;

/** What every upload-session endpoint answers; the later create/finalize call names `objectKey`. */
export interface UploadSession {
  uploadUrl: string;
  fields: Record<string, string>;
  objectKey: string;
  /** Only for message attachments. */
  publicUrl?: string;
}

export interface UploadSessionRequest {
  fileName: string;
  contentType: string;
  /** Bytes. */
  size: number;
}

/** Exactly one of the two keys: a server emoji or a unicode emoji. */
export type EmojiRef =
  { customEmojiId: Id; unicodeEmoji?: undefined } | { unicodeEmoji: string; customEmojiId?: undefined };

/** The shape of a failing answer's body. */
export interface ServiceErrorBody {
  code?: string;
  message?: string;
  metadata?: Record<string, unknown>;
}

export interface VoiceUser {
  userId: Id;
  displayName: string;
  avatarUrl: string | null;
}

/** Answer of a voice join (channels and conversations). */
export interface VoiceJoinAnswer {
  token: string;
  url: string;
  participants: VoiceUser[];
  canPublishMicrophone?: boolean;
  canShareScreen?: boolean;
}
