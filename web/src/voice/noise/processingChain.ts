/**
 * The microphone processing chain: source → gain → RNNoise worklet → destination, in its own
 * 48 kHz audio context. RNNoise runs on the main thread (loaded from "/rnnoise-processor.js");
 * the worklet ("/rnnoise-worklet.js") only cuts and reassembles frames.
 */
import { inputGainFactor } from '../../core/settings/settingsValues';
import type { RnnoiseAttachment } from './rnnoiseProcessor';

export const WORKLET_URL = '/rnnoise-worklet.js';
export const PROCESSOR_URL = '/rnnoise-processor.js';
const GAIN_GLIDE_SECONDS = 0.05;

export interface ProcessingChain {
  /** The processed stream; its first audio track is what gets published. */
  readonly stream: MediaStream;
  /** Glides the gain to a new `inputGain` percentage. */
  setGain(inputGain: number): void;
  /** Tears the chain down; safe to call twice. */
  destroy(): void;
}

export interface ProcessingOptions {
  noiseSuppression: boolean;
  inputGain: number;
}

/** Whether the microphone needs a chain at all. */
export function needsProcessing({ noiseSuppression, inputGain }: ProcessingOptions): boolean {
  return noiseSuppression || inputGainFactor(inputGain) !== 1;
}

type AttachRnnoise = (port: MessagePort) => Promise<RnnoiseAttachment>;

/** Loads the main-thread RNNoise handler; a separate script so RNNoise stays out of the main bundle. */
async function loadAttachRnnoise(): Promise<AttachRnnoise> {
  const module = (await import(/* @vite-ignore */ PROCESSOR_URL)) as { attachRnnoise: AttachRnnoise };
  return module.attachRnnoise;
}

export interface ChainEnvironment {
  createContext(): AudioContext;
  loadRnnoise(): Promise<AttachRnnoise>;
}

const browserEnvironment: ChainEnvironment = {
  createContext: () => new AudioContext({ sampleRate: 48000, latencyHint: 'interactive' }),
  loadRnnoise: loadAttachRnnoise,
};

const ignoring = (step: () => unknown) => {
  try {
    const result = step();
    if (result instanceof Promise) result.catch(() => undefined);
  } catch {
    // Teardown goes on regardless.
  }
};

/**
 * Builds a chain for `input`. Resolves to null when no processing is wanted, or when the chain
 * cannot be built (logged): the caller then publishes the unprocessed microphone. Several chains
 * may exist at once: a rebuild keeps the old one on air until the new one is published.
 */
export async function buildMicrophoneProcessingChain(
  input: MediaStream,
  options: ProcessingOptions,
  environment: ChainEnvironment = browserEnvironment,
): Promise<ProcessingChain | null> {
  if (!needsProcessing(options)) return null;
  let context: AudioContext | null = null;
  let source: MediaStreamAudioSourceNode | null = null;
  let gain: GainNode | null = null;
  let worklet: AudioWorkletNode | null = null;
  let destination: MediaStreamAudioDestinationNode | null = null;
  let rnnoise: RnnoiseAttachment | null = null;
  let destroyed = false;

  const destroy = () => {
    if (destroyed) return;
    destroyed = true;
    ignoring(() => rnnoise?.detach());
    ignoring(() => worklet?.port.close());
    for (const node of [source, gain, worklet, destination]) ignoring(() => node?.disconnect());
    ignoring(() => context?.close());
    rnnoise = null;
    source = gain = worklet = destination = null;
    context = null;
  };

  try {
    context = environment.createContext();
    source = context.createMediaStreamSource(input);
    gain = context.createGain();
    gain.gain.value = inputGainFactor(options.inputGain);
    destination = context.createMediaStreamDestination();
    source.connect(gain);
    let tail: AudioNode = gain;
    if (options.noiseSuppression) {
      const attachRnnoise = await environment.loadRnnoise();
      await context.audioWorklet.addModule(WORKLET_URL);
      worklet = new AudioWorkletNode(context, 'rnnoise-processor', {
        numberOfInputs: 1,
        numberOfOutputs: 1,
        outputChannelCount: [1],
      });
      rnnoise = await attachRnnoise(worklet.port);
      gain.connect(worklet);
      worklet.port.postMessage({ type: 'toggle', enabled: true });
      tail = worklet;
    }
    tail.connect(destination);
    const stream = destination.stream;
    return {
      stream,
      setGain(inputGain: number) {
        if (destroyed || !context || !gain) return;
        gain.gain.setTargetAtTime(inputGainFactor(inputGain), context.currentTime, GAIN_GLIDE_SECONDS);
      },
      destroy,
    };
  } catch (error) {
    console.warn('[voice] mikrofon işleme zinciri başlatılamadı, bypass:', error);
    destroy();
    return null;
  }
}
