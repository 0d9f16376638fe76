import { encodeGif, encodePng, type Rgb } from './generatedImages.js';

export interface GeneratedImage {
  name: string;
  contentType: string;
  bytes: Buffer;
}

const hexRgb = (hex: string): Rgb => [
  parseInt(hex.slice(1, 3), 16),
  parseInt(hex.slice(3, 5), 16),
  parseInt(hex.slice(5, 7), 16),
];

/** A face-like sticker: a disc in `colour` with two eyes, on a dark ground. */
function stickerPng(colour: string): Buffer {
  const [r, g, b] = hexRgb(colour);
  const size = 96;
  return encodePng(size, size, (x, y) => {
    const d = Math.hypot(x - 48, y - 48);
    const eye = Math.hypot(x - 34, y - 38) < 6 || Math.hypot(x - 62, y - 38) < 6;
    const mouth = Math.abs(Math.hypot(x - 48, y - 50) - 22) < 2.5 && y > 58;
    if (d < 40 && (eye || mouth)) return [20, 24, 32];
    if (d < 40) return [r, g, b];
    return [24, 28, 38];
  });
}

export const DEMO_STICKERS = [
  { slug: 'happy', name: 'happy', description: 'A happy face', colour: '#f5c542' },
  { slug: 'calm', name: 'calm', description: 'A calm face', colour: '#4fb3e8' },
  { slug: 'fresh', name: 'fresh', description: null, colour: '#53d18a' },
] as const;

/** A small looping GIF: a bar sweeping across stripes of two colours. */
function demoGif(width: number, height: number, a: string, b: string): Buffer {
  const palette: Rgb[] = [hexRgb(a), hexRgb(b), [255, 255, 255], [16, 18, 26]];
  while (palette.length < 256) palette.push([0, 0, 0]);
  const frames = [0, 1, 2, 3].map((step) => (x: number, y: number) => {
    const bar = Math.floor((x / width) * 4) === step;
    if (bar && y > height / 3 && y < (height * 2) / 3) return 2;
    return Math.floor((x + y + step * 8) / 12) % 2;
  });
  return encodeGif(width, height, palette, frames, 25);
}

export const DEMO_GIFS = [
  { id: 'wave', title: 'Ocean wave', tags: ['wave', 'sea', 'hello'], colours: ['#1e6fd9', '#7fd3ff'] },
  { id: 'party', title: 'Party time', tags: ['party', 'celebrate', 'yay'], colours: ['#d94f8a', '#ffd166'] },
  { id: 'cat', title: 'Cat nap', tags: ['cat', 'sleep', 'cozy'], colours: ['#8a5a2b', '#f2d0a4'] },
  { id: 'thumbs', title: 'Thumbs up', tags: ['yes', 'ok', 'thumbs'], colours: ['#2f9e44', '#c3fae8'] },
  { id: 'rocket', title: 'Rocket launch', tags: ['rocket', 'launch', 'ship'], colours: ['#5f3dc4', '#ff922b'] },
  { id: 'coffee', title: 'Coffee break', tags: ['coffee', 'break', 'morning'], colours: ['#5c3d2e', '#e9c46a'] },
] as const;

let built: Map<string, GeneratedImage> | null = null;

/** Every generated image by its file name, drawn on first use. */
export function demoMedia(): Map<string, GeneratedImage> {
  built ??= buildDemoMedia();
  return built;
}

function buildDemoMedia(): Map<string, GeneratedImage> {
  const images = new Map<string, GeneratedImage>();
  for (const sticker of DEMO_STICKERS) {
    images.set(`sticker-${sticker.slug}.png`, {
      name: `sticker-${sticker.slug}.png`,
      contentType: 'image/png',
      bytes: stickerPng(sticker.colour),
    });
  }
  for (const gif of DEMO_GIFS) {
    const [a, b] = gif.colours;
    images.set(`gif-${gif.id}-md.gif`, {
      name: `gif-${gif.id}-md.gif`,
      contentType: 'image/gif',
      bytes: demoGif(160, 120, a, b),
    });
    images.set(`gif-${gif.id}-sm.gif`, {
      name: `gif-${gif.id}-sm.gif`,
      contentType: 'image/gif',
      bytes: demoGif(80, 60, a, b),
    });
  }
  return images;
}
