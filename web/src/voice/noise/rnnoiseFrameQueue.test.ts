import { FRAME_SIZE, MAX_PENDING_FRAMES, RnnoiseFrameQueue } from './rnnoiseFrameQueue';

/** A ramp 1, 2, 3, … scaled down, so every output sample names the input sample it came from. */
const ramp = (length: number) => Float32Array.from({ length }, (_, i) => (i + 1) / 1e6);
const sourceIndex = (sample: number) => Math.round(sample * 1e6) - 1;

interface Sent {
  id: number;
  frame: Float32Array;
}

function harness(limits?: { targetDelayFrames?: number; maxPendingFrames?: number }) {
  const sent: Sent[] = [];
  const queue = new RnnoiseFrameQueue((id, frame) => sent.push({ id, frame }), limits);
  const output: number[] = [];
  /** Runs `input` through in quanta of `quantum`; `afterQuantum` may answer frames. */
  const run = (input: Float32Array, quantum: number, afterQuantum: () => void = () => undefined) => {
    for (let start = 0; start < input.length; start += quantum) {
      const chunk = input.subarray(start, Math.min(start + quantum, input.length));
      const out = new Float32Array(chunk.length);
      queue.processQuantum(chunk, out);
      output.push(...out);
      afterQuantum();
    }
  };
  /** Answers a sent frame with the frame halved (the stand-in for denoising). */
  const answer = (entry: Sent) =>
    queue.receive({ type: 'processed', id: entry.id, buffer: entry.frame.map((v) => v / 2) });
  return { queue, sent, output, run, answer };
}

describe('noise-suppression frame queue', () => {
  it.each([
    { quantum: 128, label: 'render quanta' },
    { quantum: 100, label: 'quanta that split frames unevenly' },
    { quantum: 480, label: 'whole frames' },
  ])('with prompt answers plays denoised audio in order, at least one frame late ($label)', ({ quantum }) => {
    const h = harness();
    let answered = 0;
    h.run(ramp(FRAME_SIZE * 6), quantum, () => {
      while (answered < h.sent.length) h.answer(h.sent[answered++]);
    });
    // Denoised samples (halved) in capture order with none skipped or repeated, none earlier than
    // one frame after capture; silence only while the next answer is awaited.
    const firstPlayed = h.output.findIndex((v) => v !== 0);
    expect(firstPlayed).toBeGreaterThanOrEqual(FRAME_SIZE);
    const played = h.output.filter((v) => v !== 0).map((v) => sourceIndex(v * 2));
    expect(played).toEqual(played.map((_, i) => i));
    expect(played.length).toBeGreaterThan(FRAME_SIZE * 4);
    expect(h.queue.pendingCount).toBe(0);
  });

  it('without any answer plays the unprocessed frames three frames late and keeps sending every frame', () => {
    const h = harness();
    const frames = 100;
    h.run(ramp(FRAME_SIZE * frames), 128);
    expect(h.output.slice(0, FRAME_SIZE * 3).every((v) => v === 0)).toBe(true);
    expect(sourceIndex(h.output[FRAME_SIZE * 3])).toBe(0);
    expect(sourceIndex(h.output[FRAME_SIZE * frames - 1])).toBe(FRAME_SIZE * (frames - 3) - 1);
    // Frames whose answers never came free their slots once played: suppression stays on.
    expect(h.sent).toHaveLength(frames);
    expect(h.queue.pendingCount).toBeLessThanOrEqual(3);
  });

  it('discards an answer for a frame already played from its fallback', () => {
    const h = harness();
    h.run(ramp(FRAME_SIZE * 4), 128);
    const before = h.queue.pendingCount;
    h.answer(h.sent[0]);
    expect(h.queue.pendingCount).toBe(before);
    h.run(ramp(FRAME_SIZE), 128);
    // Frame 1 (not 0 again) plays next, unprocessed.
    expect(sourceIndex(h.output[FRAME_SIZE * 4])).toBe(FRAME_SIZE);
  });

  it('a frame answered late but in time still plays denoised', () => {
    const h = harness();
    h.run(ramp(FRAME_SIZE * 2), 128);
    h.answer(h.sent[0]);
    h.answer(h.sent[1]);
    h.run(ramp(FRAME_SIZE), 128);
    expect(sourceIndex(h.output[FRAME_SIZE * 2] * 2)).toBe(0);
  });

  it('passes frames through unprocessed while the pending limit is reached', () => {
    const h = harness({ targetDelayFrames: 20 });
    h.run(ramp(FRAME_SIZE * 10), 128);
    expect(h.sent.map((s) => s.id)).toEqual([0, 1, 2, 3, 4, 5]);
    expect(h.queue.pendingCount).toBe(MAX_PENDING_FRAMES);
    h.answer(h.sent[0]);
    h.run(ramp(FRAME_SIZE), 128);
    expect(h.sent.map((s) => s.id)).toEqual([0, 1, 2, 3, 4, 5, 10]);
  });

  it('toggling off passes frames straight through and toggling on resumes denoising', () => {
    const h = harness();
    h.queue.receive({ type: 'toggle', enabled: false });
    h.run(ramp(FRAME_SIZE * 3), 128);
    expect(h.sent).toHaveLength(0);
    expect(sourceIndex(h.output[FRAME_SIZE])).toBe(0);
    h.queue.receive({ type: 'toggle', enabled: true });
    h.run(ramp(FRAME_SIZE * 2), 128);
    expect(h.sent.map((s) => s.id)).toEqual([3, 4]);
  });

  it.each([
    { message: null },
    { message: { type: 'processed', id: '0', buffer: new Float32Array(FRAME_SIZE) } },
    { message: { type: 'processed', id: 99, buffer: new Float32Array(FRAME_SIZE) } },
    { message: { type: 'unknown' } },
  ])('ignores $message', ({ message }) => {
    const h = harness();
    h.run(ramp(FRAME_SIZE), 128);
    h.queue.receive(message);
    expect(h.queue.pendingCount).toBe(1);
    expect(h.queue.isEnabled).toBe(true);
  });

  it('plays the unprocessed copy when an answer carries a malformed buffer', () => {
    const h = harness();
    h.run(ramp(FRAME_SIZE), 128);
    h.queue.receive({ type: 'processed', id: 0, buffer: new Float32Array(3) });
    h.run(ramp(FRAME_SIZE), 128);
    expect(sourceIndex(h.output[FRAME_SIZE])).toBe(0);
  });
});
