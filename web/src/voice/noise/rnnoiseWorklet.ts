/**
 * The audio-worklet script served as "/rnnoise-worklet.js": cuts the microphone into RNNoise
 * frames on the audio thread and plays them back denoised (see RnnoiseFrameQueue).
 */
import { RnnoiseFrameQueue } from './rnnoiseFrameQueue';

// Audio-worklet globals, absent from the DOM typings.
declare abstract class AudioWorkletProcessor {
  readonly port: MessagePort;
}
declare function registerProcessor(name: string, processor: new () => AudioWorkletProcessor): void;

class RNNoiseProcessor extends AudioWorkletProcessor {
  private readonly queue = new RnnoiseFrameQueue((id, frame) => {
    // The copy moves to the main thread; the audio thread never touches it again.
    this.port.postMessage({ type: 'process', id, buffer: frame }, [frame.buffer]);
  });

  constructor() {
    super();
    this.port.onmessage = (event: MessageEvent) => this.queue.receive(event.data);
  }

  process(inputs: Float32Array[][], outputs: Float32Array[][]): boolean {
    const input = inputs[0]?.[0];
    const output = outputs[0]?.[0];
    if (input && output) this.queue.processQuantum(input, output);
    return true;
  }
}

registerProcessor('rnnoise-processor', RNNoiseProcessor);
