import { mergeAreas } from '../mergeAreas';
import type { Dictionary } from '../../types';

/**
 * Turkish texts (the base language), one file per key area (`<area>.ts`, default export, keys starting with
 * "<area>."). A new area file is picked up here without editing this index.
 */
export const trAreas = import.meta.glob<Dictionary>(['./*.ts', '!./index.ts', '!./*.test.ts'], {
  eager: true,
  import: 'default',
});

export const tr: Dictionary = mergeAreas(trAreas);
