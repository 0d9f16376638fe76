/**
 * Hands the app page's start sequence the room a reload interrupted. Reading the record also
 * puts the user's mute and deafen back, so whichever join follows (the channel row's, or the
 * call's below) opens no microphone the user had turned off.
 */
import { installVoiceResume, type VoiceResumeRecord as StartupResumeRecord } from '../../features/layout/startup/voiceResumeSlot';
import { restoreMicrophoneIntent } from '../microphone/intentState';
import { readVoiceResume, type VoiceResumeRecord } from '../session/resumeRecord';
import { resumeVoiceSession } from '../voiceService';

export function toStartupRecord(record: VoiceResumeRecord): StartupResumeRecord {
  return {
    serverId: record.scope === 'channel' ? record.serverId : null,
    channelId: record.scope === 'channel' ? record.roomId : null,
    conversationId: record.scope === 'conversation' ? record.roomId : null,
  };
}

/** Returns the function that removes the link again. */
export function installVoiceResumeLink(): () => void {
  let read: VoiceResumeRecord | null = null;
  return installVoiceResume({
    readRecord() {
      read = readVoiceResume();
      if (!read) return null;
      restoreMicrophoneIntent(read.manualMute, read.deafened);
      return toStartupRecord(read);
    },
    joinConversationVoice(conversationId) {
      const record: VoiceResumeRecord =
        read?.scope === 'conversation' && read.roomId === conversationId
          ? read
          : { scope: 'conversation', roomId: conversationId, serverId: null, manualMute: false, deafened: false };
      return resumeVoiceSession(record);
    },
  });
}
