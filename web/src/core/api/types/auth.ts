import type { Id, Timestamp } from './common';

export type PresenceStatus = 'online' | 'idle' | 'dnd' | 'offline';
export type PresencePreference = 'online' | 'idle' | 'dnd' | 'invisible';

/** The signed-in user's own record. */
export interface User {
  id: Id;
  username: string;
  displayName: string;
  email: string;
  avatarUrl: string | null;
  bannerUrl: string | null;
  aboutMe: string | null;
  pronouns: string | null;
  status: PresenceStatus | string;
  isPlatformAdmin: boolean;
  allowDirectMessagesFromNonFriends: boolean;
}

export interface AuthResponse {
  accessToken: string;
  refreshToken: string;
  user: User;
}

export interface AcceptedLegalDocument {
  slug: string;
  version: string;
}

export interface RegisterRequest {
  username: string;
  displayName?: string;
  email: string;
  password: string;
  acceptedLegalDocuments: AcceptedLegalDocument[];
}

export interface DeviceSession {
  id: Id;
  deviceLabel: string;
  userAgent: string;
  ipAddress: string;
  lastSeenAt: Timestamp;
  isCurrent: boolean;
}

export interface LegalSection {
  title: string;
  paragraphs?: string[];
  bullets?: string[];
}

export interface LegalDocument {
  slug: string;
  version: string;
  title: string;
  summary: string;
  eyebrow: string;
  updatedAt: Timestamp;
  requiredForRegistration: boolean;
  sections: LegalSection[];
}
