/**
 * Local builds only: lets the end-to-end tests read the voice session (what the store says,
 * what arrives from each participant) and drive the room's controls. Production
 * builds skip it.
 */
import type { RemoteTrack, Track } from 'livekit-client';
import { endpoints } from '../core/config';
import { runtime } from './session/runtime';
import { leaveVoiceRoom, toggleDeafen, toggleMute } from './voiceService';
import { useVoiceStore } from './voiceStore';

export interface VoiceProbe {
  state(): {
    activeChannelId: string | null;
    connected: boolean;
    isMuted: boolean;
    isDeafened: boolean;
    participants: Array<{ userId: string; isMuted: boolean; isSpeaking: boolean }>;
  };
  toggleMute(): Promise<void>;
  toggleDeafen(): Promise<void>;
  leave(): Promise<void>;
  /** Packets received so far on the user's microphone track; null before it is subscribed. */
  inboundPackets(userId: string): Promise<number | null>;
  /** The loudest RMS of the user's received microphone track over about 1.5 s. */
  loudness(userId: string): Promise<number>;
  /** Whether the own published microphone track is muted on the media server; null without one. */
  publishedMuted(): boolean | null;
}

declare global {
  interface Window {
    __korvathVoice?: VoiceProbe;
  }
}

/** The media library's microphone source, named without loading the library into the start-up bundle. */
const MICROPHONE = 'microphone' as Track.Source.Microphone;

function remoteMicrophone(userId: string): RemoteTrack | null {
  const participant = runtime.currentRoom?.remoteParticipants.get(userId);
  return participant?.getTrackPublication(MICROPHONE)?.track ?? null;
}

async function loudness(userId: string): Promise<number> {
  const track = remoteMicrophone(userId);
  if (!track) return 0;
  // The room mixes through web audio, where the browser's own inbound level stays 0.
  const context = new AudioContext();
  try {
    const analyser = context.createAnalyser();
    analyser.fftSize = 512;
    context.createMediaStreamSource(new MediaStream([track.mediaStreamTrack])).connect(analyser);
    const samples = new Float32Array(analyser.fftSize);
    let loudest = 0;
    for (let i = 0; i < 30; i++) {
      await new Promise((resolve) => setTimeout(resolve, 50));
      analyser.getFloatTimeDomainData(samples);
      loudest = Math.max(loudest, Math.sqrt(samples.reduce((sum, v) => sum + v * v, 0) / samples.length));
    }
    return loudest;
  } finally {
    await context.close();
  }
}

export function exposeVoiceProbe(profile: string = endpoints.profile): void {
  if (profile !== 'local' || typeof window === 'undefined') return;
  window.__korvathVoice = {
    state() {
      const voice = useVoiceStore.getState();
      return {
        activeChannelId: voice.activeChannelId,
        connected: runtime.currentRoom !== null && !voice.connecting,
        isMuted: voice.isMuted,
        isDeafened: voice.isDeafened,
        participants: voice.participants.map(({ userId, isMuted, isSpeaking }) => ({ userId, isMuted, isSpeaking })),
      };
    },
    toggleMute,
    toggleDeafen,
    leave: leaveVoiceRoom,
    async inboundPackets(userId) {
      const track = remoteMicrophone(userId);
      if (!track) return null;
      const report = await track.getRTCStatsReport();
      for (const entry of report?.values() ?? []) {
        if (entry.type === 'inbound-rtp') return (entry as { packetsReceived?: number }).packetsReceived ?? 0;
      }
      return null;
    },
    loudness,
    publishedMuted() {
      return runtime.currentPublishedAudioTrack ? runtime.currentPublishedAudioTrack.isMuted : null;
    },
  };
}
