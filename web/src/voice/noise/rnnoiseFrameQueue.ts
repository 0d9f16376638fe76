/**
 * The frame logic of the noise-suppression worklet, kept free of audio-worklet globals so it runs
 * anywhere. Audio is cut into RNNoise frames, each frame goes out for denoising and comes back
 * by id; playback never waits for an answer: a late frame is played unprocessed instead.
 */

/** Samples per RNNoise frame: 10 ms at 48 kHz. */
export const FRAME_SIZE = 480;
/** A frame's unprocessed copy may be played once more than this many newer frames were captured. */
export const TARGET_DELAY_FRAMES = 2;
/** At most this many frames are out for denoising at once. */
export const MAX_PENDING_FRAMES = 6;

/** worklet → main thread */
export interface ProcessRequest {
  type: 'process';
  id: number;
  buffer: Float32Array;
}

/** main thread → worklet */
export type WorkletCommand =
  { type: 'processed'; id: number; buffer: Float32Array } | { type: 'toggle'; enabled: boolean };

/** Hands a frame copy to the main thread; the queue never touches it again. */
export type SendFrame = (id: number, frame: Float32Array) => void;

export class RnnoiseFrameQueue {
  private enabled = true;
  private input = new Float32Array(FRAME_SIZE);
  private inputFill = 0;
  private current: Float32Array | null = null;
  private currentIndex = 0;
  private nextCaptureId = 0;
  private nextPlayId = 0;
  /** Unprocessed copies of the frames out for denoising, by id. */
  private readonly fallbacks = new Map<number, Float32Array>();
  /** Frames ready to play (denoised, or passed through unprocessed), by id. */
  private readonly ready = new Map<number, Float32Array>();

  private readonly targetDelayFrames: number;
  private readonly maxPendingFrames: number;

  constructor(
    private readonly send: SendFrame,
    limits: { targetDelayFrames?: number; maxPendingFrames?: number } = {},
  ) {
    this.targetDelayFrames = limits.targetDelayFrames ?? TARGET_DELAY_FRAMES;
    this.maxPendingFrames = limits.maxPendingFrames ?? MAX_PENDING_FRAMES;
  }

  /** Frames out for denoising. A frame stops counting once answered or once its fallback played. */
  get pendingCount(): number {
    return this.fallbacks.size;
  }

  get isEnabled(): boolean {
    return this.enabled;
  }

  /** One render quantum: plays queued frames into `output` and captures `input`. */
  processQuantum(input: Float32Array, output: Float32Array): void {
    const length = Math.min(input.length, output.length);
    for (let i = 0; i < length; i += 1) {
      if (this.current === null || this.currentIndex >= this.current.length) this.loadNextFrame();
      output[i] = this.current === null ? 0 : this.current[this.currentIndex++];
      this.input[this.inputFill++] = input[i];
      if (this.inputFill === FRAME_SIZE) {
        this.queueFrame(this.input.slice());
        this.inputFill = 0;
      }
    }
    for (let i = length; i < output.length; i += 1) output[i] = 0;
  }

  /** A message from the main thread; anything unknown is ignored. */
  receive(message: unknown): void {
    if (message === null || typeof message !== 'object') return;
    const command = message as Partial<WorkletCommand> & Record<string, unknown>;
    if (command.type === 'toggle') {
      this.enabled = command.enabled === true;
      return;
    }
    if (command.type !== 'processed') return;
    const id = command.id;
    if (typeof id !== 'number' || !Number.isInteger(id)) return;
    // Only a frame still waiting for its answer takes it: one already played from its fallback
    // (or never sent) has freed its slot already.
    const fallback = this.fallbacks.get(id);
    if (id < this.nextPlayId || fallback === undefined) return;
    this.fallbacks.delete(id);
    const buffer = command.buffer;
    // A malformed answer plays the unprocessed copy rather than a gap.
    this.ready.set(id, buffer instanceof Float32Array && buffer.length === FRAME_SIZE ? buffer : fallback);
  }

  private queueFrame(frame: Float32Array): void {
    const id = this.nextCaptureId++;
    if (!this.enabled || this.fallbacks.size >= this.maxPendingFrames) {
      this.ready.set(id, frame);
      return;
    }
    this.fallbacks.set(id, frame);
    this.send(id, frame.slice());
  }

  private loadNextFrame(): void {
    const id = this.nextPlayId;
    let frame = this.ready.get(id);
    if (frame !== undefined) {
      this.ready.delete(id);
    } else if (this.nextCaptureId - id > this.targetDelayFrames) {
      frame = this.fallbacks.get(id);
      // Playing the unprocessed copy frees the slot: an answer that never comes (a frame the
      // main thread failed on) must not hold a place among the pending frames forever.
      this.fallbacks.delete(id);
    }
    if (frame === undefined) {
      this.current = null;
      this.currentIndex = 0;
      return;
    }
    this.current = frame;
    this.currentIndex = 0;
    this.nextPlayId += 1;
  }
}
