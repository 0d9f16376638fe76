import type { AxiosRequestConfig } from 'axios';
import { api } from '../http/apiClient';
import { apiPath } from '../http/urlPath';

// Thin helpers so each catalogue entry stays one line: every call goes through the shared `api`
// client and resolves to the answer body (or to nothing where the answer is ignored).

export type QueryValue = string | number | boolean | null | undefined;

/**
 * Paths relative to the REST base; every interpolated id or code is URL-encoded, and dot or empty
 * segments are refused, so none of them can change which resource a call reaches.
 */
export function path(strings: TemplateStringsArray, ...segments: Array<string | number>): string {
  return apiPath(strings, ...segments);
}

/** Appends a query string; keys whose value is absent (undefined or null) are left out. */
export function withQuery(url: string, params: Record<string, QueryValue>): string {
  const query = new URLSearchParams();
  for (const [key, value] of Object.entries(params)) {
    if (value === undefined || value === null) continue;
    query.append(key, String(value));
  }
  const text = query.toString();
  return text ? `${url}?${text}` : url;
}

/** Drops keys without a value, for bodies whose optional keys are sent only when set. */
export function compact<T extends Record<string, unknown>>(body: T): Partial<T> {
  const out: Partial<T> = {};
  for (const key of Object.keys(body) as Array<keyof T>) {
    if (body[key] !== undefined && body[key] !== null) out[key] = body[key];
  }
  return out;
}

type Config = AxiosRequestConfig;

export const http = {
  get: <T>(url: string, config?: Config): Promise<T> => api.get<T>(url, config).then((r) => r.data),
  post: <T>(url: string, body?: unknown, config?: Config): Promise<T> =>
    api.post<T>(url, body, config).then((r) => r.data),
  put: <T>(url: string, body?: unknown, config?: Config): Promise<T> =>
    api.put<T>(url, body, config).then((r) => r.data),
  patch: <T>(url: string, body?: unknown, config?: Config): Promise<T> =>
    api.patch<T>(url, body, config).then((r) => r.data),
  /** DELETE may carry a JSON body (the reaction calls name the emoji in it). */
  delete: <T>(url: string, body?: unknown, config?: Config): Promise<T> =>
    api.delete<T>(url, body === undefined ? config : { ...config, data: body }).then((r) => r.data),
};

/** For calls whose answer the client ignores. */
export const ignore = (): void => undefined;
