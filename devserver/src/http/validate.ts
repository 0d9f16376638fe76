import { badRequest } from './errors.js';

// Small readers for JSON bodies: each names the error code to use so callers stay one line.

export type Body = Record<string, unknown>;

export function asBody(value: unknown): Body {
  return value && typeof value === 'object' && !Array.isArray(value) ? (value as Body) : {};
}

export function optionalString(body: Body, key: string, code = 'common.request_invalid'): string | undefined {
  const value = body[key];
  if (value === undefined || value === null) return undefined;
  if (typeof value !== 'string') throw badRequest(code, `${key} must be a string.`);
  return value;
}

export function requiredString(body: Body, key: string, code = 'common.request_invalid'): string {
  const value = optionalString(body, key, code);
  if (value === undefined) throw badRequest(code, `${key} is required.`);
  return value;
}

export function optionalBoolean(body: Body, key: string): boolean | undefined {
  const value = body[key];
  if (value === undefined || value === null) return undefined;
  if (typeof value !== 'boolean') throw badRequest('common.request_invalid', `${key} must be a boolean.`);
  return value;
}

export function optionalInteger(
  body: Body,
  key: string,
  min: number,
  max: number,
  code = 'common.request_invalid',
): number | undefined {
  const value = body[key];
  if (value === undefined || value === null) return undefined;
  if (typeof value !== 'number' || !Number.isInteger(value) || value < min || value > max) {
    throw badRequest(code, `${key} must be an integer between ${min} and ${max}.`);
  }
  return value;
}

export function stringList(body: Body, key: string, maxItems: number, code = 'common.request_invalid'): string[] {
  const value = body[key];
  if (value === undefined || value === null) return [];
  if (!Array.isArray(value) || value.length > maxItems || value.some((v) => typeof v !== 'string')) {
    throw badRequest(code, `${key} must be a list of at most ${maxItems} strings.`);
  }
  return value as string[];
}

/** Query-string integer with a default and bounds (out-of-range values are clamped). */
export function queryInt(raw: unknown, fallback: number, min: number, max: number): number {
  if (typeof raw !== 'string' || raw.trim() === '') return fallback;
  const n = Number(raw);
  if (!Number.isFinite(n)) return fallback;
  return Math.min(max, Math.max(min, Math.trunc(n)));
}

// eslint-disable-next-line no-control-regex -- finding control characters is the point of this pattern
const CONTROL_CHARACTER = /[\u0000-\u001f]/;

/** Whether the text holds a C0 control character (line breaks and tabs included). */
export const hasControlCharacter = (text: string) => CONTROL_CHARACTER.test(text);

// Controls (C0, DEL, C1) and the characters that change text direction: marks, embeddings,
// overrides and isolates. In a name they would hide or reorder the text shown around it.
const UNSAFE_IN_NAME = /[\p{Cc}\u061c\u200e\u200f\u202a-\u202e\u2066-\u2069]/u;

/** Refuses a name (of a person, server, channel, category, role or group) holding such characters. */
export function requireSafeName(name: string, code = 'common.request_invalid'): string {
  if (UNSAFE_IN_NAME.test(name)) throw badRequest(code, 'A name cannot hold control or text-direction characters.');
  return name;
}

export const ID_PATTERN = /^[A-Za-z0-9-]{1,64}$/;

/** An id named by a body; anything that cannot be an id is refused before it reaches a query. */
export function optionalId(body: Body, key: string, code = 'common.request_invalid'): string | undefined {
  const value = optionalString(body, key, code);
  if (value !== undefined && !ID_PATTERN.test(value)) throw badRequest(code, `${key} is not a valid id.`);
  return value;
}
