/**
 * The room a reload interrupted, as the app page's start sequence asks for it. Reading the record
 * also puts the user's mute and deafen back, so whichever join follows (the channel row's, or the
 * call's below) opens no microphone the user had turned off.
 */
import { restoreMicrophoneIntent } from './microphone/intentState';
import { clearVoiceResume, readVoiceResume, type VoiceResumeRecord } from './session/resumeRecord';
import { resumeVoiceSession } from './voiceService';

/** Where the start sequence looks for the interrupted room. */
export interface VoiceResumeTarget {
  serverId: string | null;
  channelId: string | null;
  conversationId: string | null;
}

export interface VoiceResume {
  readTarget(): VoiceResumeTarget | null;
  joinConversationVoice(conversationId: string): Promise<void>;
  /**
   * Nothing is resumed (the room is gone, or resuming failed): the restored mute and deafen go back
   * to the defaults, so they do not linger into the next room, and the record is forgotten.
   */
  discard(): void;
}

export function toResumeTarget(record: VoiceResumeRecord): VoiceResumeTarget {
  return {
    serverId: record.scope === 'channel' ? record.serverId : null,
    channelId: record.scope === 'channel' ? record.roomId : null,
    conversationId: record.scope === 'conversation' ? record.roomId : null,
  };
}

export function createVoiceResume(): VoiceResume {
  let read: VoiceResumeRecord | null = null;
  return {
    readTarget() {
      read = readVoiceResume();
      if (!read) return null;
      restoreMicrophoneIntent(read.manualMute, read.deafened);
      return toResumeTarget(read);
    },
    joinConversationVoice(conversationId) {
      const record: VoiceResumeRecord =
        read?.scope === 'conversation' && read.roomId === conversationId
          ? read
          : { scope: 'conversation', roomId: conversationId, serverId: null, manualMute: false, deafened: false };
      return resumeVoiceSession(record);
    },
    discard() {
      read = null;
      clearVoiceResume();
      restoreMicrophoneIntent(false, false);
    },
  };
}
