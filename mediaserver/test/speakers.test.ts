import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { parseAudioLevel, speakerChanges, SpeakingLevels, WINDOW_MS } from '../src/room/speakers.js';

/** Feeds one packet every 20 ms; `loud(i)` picks which packets carry voice. */
function feed(levels: SpeakingLevels, count: number, loud: (i: number) => boolean, start = 0) {
  for (let i = 0; i < count; i++) levels.add(loud(i) ? 20 : 127, start + i * 20);
  return start + (count - 1) * 20;
}

describe('speaking detection', () => {
  test('a window counts as speech from a fifth of loud packets on', () => {
    const cases: [string, (i: number) => boolean, boolean][] = [
      ['silence', () => false, false],
      ['steady voice', () => true, true],
      ['a short syllable now and then (1 in 4)', (i) => i % 4 === 0, true],
      ['a click (1 in 10)', (i) => i % 10 === 0, false],
    ];
    for (const [label, loud, active] of cases) {
      const levels = new SpeakingLevels();
      const now = feed(levels, 50, loud);
      assert.equal(levels.activeLevel(now) !== null, active, label);
    }
  });

  test('speech ends once its packets leave the window, and the level is linear', () => {
    const levels = new SpeakingLevels();
    const now = feed(levels, 25, () => true);
    assert.ok(Math.abs(levels.activeLevel(now)! - Math.pow(10, -1)) < 1e-9);
    assert.equal(levels.activeLevel(now + WINDOW_MS + 1), null);
  });

  test('the level byte ignores the voice-activity bit', () => {
    assert.equal(parseAudioLevel(Buffer.from([0x80 | 30])), 30);
    assert.equal(parseAudioLevel(Buffer.alloc(0)), null);
  });

  test('changes name who started and who stopped', () => {
    const before = new Map([
      ['PA_a', 0.5],
      ['PA_b', 0.2],
    ]);
    const after = new Map([
      ['PA_b', 0.3],
      ['PA_c', 0.4],
    ]);
    assert.deepEqual(speakerChanges(before, after), [
      { sid: 'PA_c', level: 0.4, active: true },
      { sid: 'PA_a', level: 0, active: false },
    ]);
  });
});
