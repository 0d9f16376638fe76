/**
 * Speaking detection from audio levels. All monitors share one audio context (one per remote
 * track would exhaust the engine's limit in a busy room); it closes when the last monitor stops.
 */
const FFT_SIZE = 512;
const SMOOTHING = 0.72;
const SPEAKING_RMS = 0.018;
const HOLD_MS = 180;

let sharedContext: AudioContext | null = null;
let activeMonitors = 0;

function acquireContext(): AudioContext {
  sharedContext ??= new AudioContext();
  activeMonitors += 1;
  if (sharedContext.state === 'suspended') void sharedContext.resume().catch(() => undefined);
  return sharedContext;
}

function releaseContext(): void {
  activeMonitors = Math.max(0, activeMonitors - 1);
  if (activeMonitors === 0 && sharedContext) {
    const context = sharedContext;
    sharedContext = null;
    void context.close().catch(() => undefined);
  }
}

export interface SpeakingTarget {
  /** Whether the row is muted now (a muted user never counts as speaking). */
  isMuted(): boolean;
  /** Called with every change of the speaking flag. */
  setSpeaking(speaking: boolean): void;
}

/** Starts a monitor on `track`; the returned function stops it and reports not speaking. */
export function startSpeakingMonitor(track: MediaStreamTrack, target: SpeakingTarget): () => void {
  let context: AudioContext;
  let source: MediaStreamAudioSourceNode;
  let analyser: AnalyserNode;
  try {
    context = acquireContext();
    source = context.createMediaStreamSource(new MediaStream([track]));
    analyser = context.createAnalyser();
    analyser.fftSize = FFT_SIZE;
    analyser.smoothingTimeConstant = SMOOTHING;
    source.connect(analyser);
  } catch (error) {
    console.warn('[voice] speaking monitor could not start', error);
    return () => undefined;
  }
  const samples = new Float32Array(analyser.fftSize);
  let lastLoud = -Infinity;
  let speaking = false;
  let frame = 0;
  let stopped = false;

  const tick = () => {
    if (stopped) return;
    analyser.getFloatTimeDomainData(samples);
    let sum = 0;
    for (const sample of samples) sum += sample * sample;
    const now = performance.now();
    if (Math.sqrt(sum / samples.length) > SPEAKING_RMS) lastLoud = now;
    const next = !target.isMuted() && now - lastLoud < HOLD_MS;
    if (next !== speaking) {
      speaking = next;
      target.setSpeaking(next);
    }
    frame = requestAnimationFrame(tick);
  };
  frame = requestAnimationFrame(tick);

  return () => {
    if (stopped) return;
    stopped = true;
    cancelAnimationFrame(frame);
    target.setSpeaking(false);
    try {
      source.disconnect();
      analyser.disconnect();
    } catch {
      // Already disconnected.
    }
    releaseContext();
  };
}
