/**
 * Path segments built from ids and codes. A segment is URL-encoded so it can add neither a segment
 * nor a query of its own. "." and ".." survive encoding and URL parsers resolve them as dot segments,
 * so they, and the empty segment, are refused outright.
 */

export class InvalidPathSegmentError extends Error {
  constructor(segment: unknown) {
    super(`invalid path segment: ${JSON.stringify(String(segment))}`);
    this.name = 'InvalidPathSegmentError';
  }
}

export function encodePathSegment(segment: string | number): string {
  const text = String(segment);
  if (text === '' || text === '.' || text === '..') throw new InvalidPathSegmentError(segment);
  return encodeURIComponent(text);
}

/** Tagged template: `apiPath\`/channels/${id}/messages\`` encodes every interpolated value. */
export function apiPath(strings: TemplateStringsArray, ...segments: Array<string | number>): string {
  let out = strings[0];
  segments.forEach((segment, i) => {
    out += encodePathSegment(segment) + strings[i + 1];
  });
  return out;
}
