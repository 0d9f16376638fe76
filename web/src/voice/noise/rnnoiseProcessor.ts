/**
 * The main-thread side of noise suppression, served as "/rnnoise-processor.js" and loaded only
 * when a processing chain is built, so the RNNoise module stays out of the main bundle.
 */
import { Rnnoise } from '@shiguredo/rnnoise-wasm';
import { denoiseFrameInPlace } from './denoiseFrame';

export interface RnnoiseAttachment {
  /** Stops answering frames and frees the denoise state; safe to call twice. */
  detach(): void;
}

/**
 * Loads a fresh RNNoise instance and answers the worklet's `process` messages on `port` with
 * denoised frames. A frame that fails gets no answer: the worklet plays its unprocessed copy.
 */
export async function attachRnnoise(port: MessagePort): Promise<RnnoiseAttachment> {
  const rnnoise = await Rnnoise.load();
  let state: ReturnType<Rnnoise['createDenoiseState']> | null = rnnoise.createDenoiseState();
  let failureLogged = false;
  port.onmessage = (event: MessageEvent) => {
    const message = event.data as { type?: unknown; id?: unknown; buffer?: unknown } | null;
    if (!state || message?.type !== 'process' || typeof message.id !== 'number') return;
    if (!(message.buffer instanceof Float32Array)) return;
    try {
      denoiseFrameInPlace(state, message.buffer);
    } catch (error) {
      // Once per chain: a broken state would otherwise log a hundred times a second.
      if (!failureLogged) console.warn('[voice] frame denoise failed', error);
      failureLogged = true;
      return;
    }
    port.postMessage({ type: 'processed', id: message.id, buffer: message.buffer }, [message.buffer.buffer]);
  };
  return {
    detach() {
      port.onmessage = null;
      try {
        state?.destroy();
      } catch {
        // Already gone.
      }
      state = null;
    },
  };
}
