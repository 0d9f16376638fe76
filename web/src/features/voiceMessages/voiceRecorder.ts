export const VOICE_MIME_TYPES = ['audio/webm;codecs=opus', 'audio/webm', 'audio/mp4'] as const;
export const MAX_VOICE_MS = 60000;
export const VOICE_TICK_MS = 250;
/** Stops the recording even when the recorder never reports its start. */
export const VOICE_SAFETY_MS = MAX_VOICE_MS + 250;

/** The part of MediaRecorder the recorder uses; tests hand in a fake. */
export interface RecorderLike {
  readonly mimeType: string;
  readonly state: 'inactive' | 'recording' | 'paused';
  ondataavailable: ((event: { data: Blob }) => void) | null;
  onstart: (() => void) | null;
  onstop: (() => void) | null;
  start(timeslice?: number): void;
  stop(): void;
}

export interface RecorderEnv {
  isTypeSupported(mimeType: string): boolean;
  getUserMedia(constraints: MediaStreamConstraints): Promise<MediaStream>;
  createRecorder(stream: MediaStream, mimeType: string): RecorderLike;
  now(): number;
  setInterval(fn: () => void, ms: number): unknown;
  clearInterval(handle: unknown): void;
  setTimeout(fn: () => void, ms: number): unknown;
  clearTimeout(handle: unknown): void;
}

export const browserRecorderEnv = (): RecorderEnv => ({
  isTypeSupported: (type) => typeof MediaRecorder !== 'undefined' && MediaRecorder.isTypeSupported(type),
  getUserMedia: (constraints) => navigator.mediaDevices.getUserMedia(constraints),
  createRecorder: (stream, mimeType) => new MediaRecorder(stream, { mimeType }) as unknown as RecorderLike,
  now: () => Date.now(),
  setInterval: (fn, ms) => window.setInterval(fn, ms),
  clearInterval: (handle) => window.clearInterval(handle as number),
  setTimeout: (fn, ms) => window.setTimeout(fn, ms),
  clearTimeout: (handle) => window.clearTimeout(handle as number),
});

/** closed: the recorder was disposed while the microphone prompt was open. */
export type StartResult = 'started' | 'unsupported' | 'denied' | 'busy' | 'closed';

export interface RecorderCallbacks {
  /** Elapsed milliseconds while recording; 0 when it ends. */
  onElapsed(ms: number): void;
  onRecordingChange(recording: boolean): void;
  /** A kept, non-empty recording. */
  onFile(file: File): void;
}

/** "m:ss". */
export function formatElapsed(ms: number): string {
  const seconds = Math.floor(ms / 1000);
  return `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, '0')}`;
}

export const voiceFileName = (mimeType: string, at: number) =>
  `voice-${at}.${mimeType.startsWith('audio/mp4') ? 'm4a' : 'webm'}`;

/**
 * Records one voice message at a time: the microphone is held only while recording, the
 * recording stops itself at 60 s, and Cancel (or leaving) drops what was recorded.
 */
export class VoiceRecorder {
  private stream: MediaStream | null = null;
  private recorder: RecorderLike | null = null;
  private chunks: Blob[] = [];
  private discard = false;
  private startedAt: number | null = null;
  private ticker: unknown = null;
  private safety: unknown = null;
  private starting = false;
  private closed = false;

  constructor(
    private readonly env: RecorderEnv,
    private readonly callbacks: RecorderCallbacks,
  ) {}

  get recording(): boolean {
    return this.recorder !== null;
  }

  async start(): Promise<StartResult> {
    if (this.closed || this.recorder || this.starting) return 'busy';
    const mimeType = VOICE_MIME_TYPES.find((type) => this.env.isTypeSupported(type));
    if (!mimeType) return 'unsupported';
    this.starting = true;
    let stream: MediaStream;
    try {
      stream = await this.env.getUserMedia({
        audio: { echoCancellation: true, noiseSuppression: true, autoGainControl: true },
      });
    } catch {
      return 'denied';
    } finally {
      this.starting = false;
    }
    if (this.closed) {
      // The composer or its channel went while the prompt was open: the grant is handed back.
      stream.getTracks().forEach((track) => track.stop());
      return 'closed';
    }
    let recorder: RecorderLike;
    try {
      recorder = this.env.createRecorder(stream, mimeType);
    } catch {
      stream.getTracks().forEach((track) => track.stop());
      return 'unsupported';
    }
    this.stream = stream;
    this.recorder = recorder;
    this.chunks = [];
    this.discard = false;
    this.startedAt = null;
    recorder.ondataavailable = (event) => {
      if (event.data && event.data.size > 0) this.chunks.push(event.data);
    };
    recorder.onstart = () => {
      this.startedAt = this.env.now();
    };
    recorder.onstop = () => this.finish(recorder.mimeType || mimeType);
    this.ticker = this.env.setInterval(() => this.tick(), VOICE_TICK_MS);
    this.safety = this.env.setTimeout(() => this.stop(), VOICE_SAFETY_MS);
    recorder.start(VOICE_TICK_MS);
    this.callbacks.onRecordingChange(true);
    return 'started';
  }

  /** Ends the recording and keeps it. */
  stop(): void {
    if (this.recorder && this.recorder.state !== 'inactive') this.recorder.stop();
  }

  /** Ends the recording and drops it. */
  cancel(): void {
    this.discard = true;
    this.stop();
  }

  /**
   * Leaving the composer or its channel: nothing is kept, the microphone is released now, and a
   * grant still to come is released on arrival. A disposed recorder records no more.
   */
  dispose(): void {
    this.closed = true;
    this.discard = true;
    const recorder = this.recorder;
    if (recorder) {
      recorder.ondataavailable = null;
      recorder.onstop = null;
      if (recorder.state !== 'inactive') recorder.stop();
    }
    this.release();
  }

  private tick(): void {
    if (this.startedAt === null) return;
    const elapsed = this.env.now() - this.startedAt;
    this.callbacks.onElapsed(Math.min(elapsed, MAX_VOICE_MS));
    if (elapsed >= MAX_VOICE_MS) this.stop();
  }

  private release(): void {
    this.stream?.getTracks().forEach((track) => track.stop());
    this.stream = null;
    this.recorder = null;
    if (this.ticker !== null) this.env.clearInterval(this.ticker);
    if (this.safety !== null) this.env.clearTimeout(this.safety);
    this.ticker = this.safety = null;
    this.startedAt = null;
  }

  private finish(mimeType: string): void {
    const chunks = this.chunks;
    const discard = this.discard;
    this.chunks = [];
    this.release();
    this.callbacks.onElapsed(0);
    this.callbacks.onRecordingChange(false);
    if (discard || chunks.length === 0) return;
    // The file carries the bare type ("audio/webm"): codec parameters are not a content type
    // that upload targets accept.
    const type = mimeType.split(';')[0]!.trim();
    const blob = new Blob(chunks, { type });
    if (blob.size === 0) return;
    this.callbacks.onFile(new File([blob], voiceFileName(type, this.env.now()), { type }));
  }
}
