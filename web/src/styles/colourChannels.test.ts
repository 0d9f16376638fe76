import { readFileSync } from 'node:fs';

const read = (name: string) => readFileSync(new URL(name, import.meta.url), 'utf8');
const tokens = read('./tokens.css');
const themes = read('./themes.css');

// Each `--<name>-rgb` must carry the same colour as `--<name>` in the same theme block.
function mismatches(css: string): string[] {
  const found: string[] = [];
  for (const block of css.split('}')) {
    const values = new Map([...block.matchAll(/--([\w-]+):\s*([^;]+);/g)].map((m) => [m[1], m[2].trim()]));
    for (const [name, channels] of values) {
      if (!name.endsWith('-rgb')) continue;
      const hex = values.get(name.slice(0, -4)) ?? '';
      const pairs = /^#[0-9a-f]{6}$/i.test(hex) ? (hex.slice(1).match(/../g) ?? []) : [];
      const expected = pairs.map((pair) => parseInt(pair, 16)).join(' ');
      if (channels !== expected) found.push(`--${name}: ${channels} vs ${hex}`);
    }
  }
  return found;
}

describe('colour channel tokens', () => {
  it('match their hex colour in every theme', () => {
    expect(tokens).toContain('--danger-rgb');
    expect((themes.match(/-rgb:/g) ?? []).length).toBe(15);
    expect(mismatches(tokens + themes)).toEqual([]);
  });
});
