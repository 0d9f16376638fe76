/** RNNoise works on 16-bit sample magnitudes held as floats. */
const PCM_SCALE = 32768;

/** The part of an RNNoise denoise state the handler needs. */
export interface FrameDenoiser {
  processFrame(frame: Float32Array): number;
}

/**
 * Denoises one frame of web-audio samples (−1…1) in place: scaled up to 16-bit magnitudes,
 * denoised, scaled back and clamped. RNNoise's voice-activity estimate is not used.
 */
export function denoiseFrameInPlace(denoiser: FrameDenoiser, frame: Float32Array): void {
  for (let i = 0; i < frame.length; i += 1) {
    frame[i] = Math.max(-PCM_SCALE, Math.min(PCM_SCALE - 1, frame[i] * PCM_SCALE));
  }
  denoiser.processFrame(frame);
  for (let i = 0; i < frame.length; i += 1) {
    frame[i] = Math.max(-1, Math.min(1, frame[i] / PCM_SCALE));
  }
}
