export { GifPicker } from './GifPicker';
export { gifLinkPreview } from './gifMessage';
export type { GifResult } from './klipyClient';
