/**
 * Where a reload interrupted a voice room, as the voice session keeps it. The voice module installs
 * the link; until then nothing is resumed.
 */
export interface VoiceResumeRecord {
  serverId: string | null;
  channelId: string | null;
  conversationId: string | null;
}

export interface VoiceResumeLink {
  readRecord(): VoiceResumeRecord | null;
  joinConversationVoice(conversationId: string): Promise<void>;
}

let link: VoiceResumeLink | null = null;

/** Returns the function that removes it again. */
export function installVoiceResume(next: VoiceResumeLink): () => void {
  link = next;
  return () => {
    if (link === next) link = null;
  };
}

export const voiceResumeLink = (): VoiceResumeLink | null => link;
