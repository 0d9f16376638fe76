import { useSettingsStore } from '../../core/settings/settingsStore';

/** The join and leave sounds, preloaded once; each play uses a clone so sounds may overlap. */
const SOUND_URLS = { join: '/sounds/voice/join.wav', leave: '/sounds/voice/out.wav' } as const;
export type RoomSound = keyof typeof SOUND_URLS;

const preloaded = new Map<RoomSound, HTMLAudioElement>();
const playing = new Set<HTMLAudioElement>();

export function preloadRoomSounds(): void {
  if (typeof Audio === 'undefined') return;
  for (const [name, url] of Object.entries(SOUND_URLS) as Array<[RoomSound, string]>) {
    if (preloaded.has(name)) continue;
    const element = new Audio(url);
    element.preload = 'auto';
    preloaded.set(name, element);
  }
}

export function playRoomSound(name: RoomSound): void {
  const source = preloaded.get(name);
  if (!source) return;
  try {
    const clone = source.cloneNode(true) as HTMLAudioElement;
    clone.volume = Math.min(1, Math.max(0, useSettingsStore.getState().roomSoundEffectsVolume / 100));
    playing.add(clone);
    const forget = () => playing.delete(clone);
    clone.addEventListener('ended', forget, { once: true });
    clone.addEventListener('error', forget, { once: true });
    const started = clone.play();
    if (started) started.catch(forget);
  } catch {
    // A sound that cannot play is dropped.
  }
}
