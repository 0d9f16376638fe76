import { beforeEach, describe, expect, it } from 'vitest';
import { VOICE_RESUME_KEY, type VoiceResumeRecord } from './session/resumeRecord';
import { runtime } from './session/runtime';
import { useVoiceStore } from './voiceStore';
import { createVoiceResume, toResumeTarget, type VoiceResume } from './voiceResume';

const record = (over: Partial<VoiceResumeRecord>): VoiceResumeRecord => ({
  scope: 'channel',
  roomId: 'room-1',
  serverId: 'server-1',
  manualMute: false,
  deafened: false,
  ...over,
});

describe('the start-up resume', () => {
  let resume: VoiceResume;
  beforeEach(() => {
    sessionStorage.clear();
    runtime.manualMutePreference = false;
    useVoiceStore.getState().setDeafened(false);
    resume = createVoiceResume();
  });

  it.each([
    [record({}), { serverId: 'server-1', channelId: 'room-1', conversationId: null }],
    [record({ scope: 'conversation', serverId: null }), { serverId: null, channelId: null, conversationId: 'room-1' }],
    // A conversation never names a server, even if an old record carried one.
    [record({ scope: 'conversation' }), { serverId: null, channelId: null, conversationId: 'room-1' }],
  ])('maps %o to where the start sequence looks', (stored, expected) => {
    expect(toResumeTarget(stored)).toEqual(expected);
  });

  it('gives nothing to resume without a stored room, and changes no intent', () => {
    expect(resume.readTarget()).toBeNull();
    expect(runtime.manualMutePreference).toBe(false);
  });

  it('puts the mute and deafen of the interrupted room back before any join', () => {
    sessionStorage.setItem(VOICE_RESUME_KEY, JSON.stringify(record({ manualMute: true, deafened: true })));
    expect(resume.readTarget()).toEqual({ serverId: 'server-1', channelId: 'room-1', conversationId: null });
    expect(runtime.manualMutePreference).toBe(true);
    expect(useVoiceStore.getState().manualMutePreference).toBe(true);
    expect(useVoiceStore.getState().isDeafened).toBe(true);
  });

  it('discarding a read record puts mute and deafen back to the defaults and forgets the room', () => {
    sessionStorage.setItem(VOICE_RESUME_KEY, JSON.stringify(record({ manualMute: true, deafened: true })));
    resume.readTarget();
    resume.discard();
    expect(runtime.manualMutePreference).toBe(false);
    expect(useVoiceStore.getState()).toMatchObject({ manualMutePreference: false, isDeafened: false });
    expect(sessionStorage.getItem(VOICE_RESUME_KEY)).toBeNull();
  });
});
