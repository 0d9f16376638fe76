import type { Dictionary } from '../types';

/** "./externalLink.ts" -> "externalLink" */
export function areaName(path: string): string {
  return path.replace(/^.*\//, '').replace(/\.ts$/, '');
}

/** One flat dictionary from the area files of a language. */
export function mergeAreas(areas: Record<string, Dictionary>): Dictionary {
  const merged: Dictionary = {};
  for (const path of Object.keys(areas).sort()) Object.assign(merged, areas[path]);
  return merged;
}
