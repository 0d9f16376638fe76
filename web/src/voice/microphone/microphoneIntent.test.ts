import { desiredMicrophoneEnabled, pushToTalkStandby, type MicrophoneIntent } from './microphoneIntent';

const base: MicrophoneIntent = {
  deafened: false,
  manualMute: false,
  serverMuted: false,
  mode: 'open-mic',
  pushToTalkPressed: false,
};

describe('desired microphone state', () => {
  it.each<[string, Partial<MicrophoneIntent>, boolean, boolean]>([
    // case, intent, transmits, standby
    ['open mic', {}, true, false],
    ['open mic, muted', { manualMute: true }, false, false],
    ['open mic, deafened', { deafened: true }, false, false],
    ['open mic, server-muted', { serverMuted: true }, false, false],
    ['open mic, key held does not matter', { pushToTalkPressed: true }, true, false],
    ['push-to-talk, key up', { mode: 'push-to-talk' }, false, true],
    ['push-to-talk, key held', { mode: 'push-to-talk', pushToTalkPressed: true }, true, true],
    [
      'push-to-talk, key held but muted',
      { mode: 'push-to-talk', pushToTalkPressed: true, manualMute: true },
      false,
      false,
    ],
    [
      'push-to-talk, key held but deafened',
      { mode: 'push-to-talk', pushToTalkPressed: true, deafened: true },
      false,
      false,
    ],
    [
      'push-to-talk, key held but server-muted',
      { mode: 'push-to-talk', pushToTalkPressed: true, serverMuted: true },
      false,
      false,
    ],
  ])('%s', (_case, patch, transmits, standby) => {
    const intent = { ...base, ...patch };
    expect(desiredMicrophoneEnabled(intent)).toBe(transmits);
    expect(pushToTalkStandby(intent)).toBe(standby);
  });
});
