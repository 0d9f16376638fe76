import axios from 'axios';
import { getCurrentLocale, lookupEntry, t, translateIn, type TranslateParams } from '../i18n';

/** The error body the service sends with a failing status (every field optional). */
export interface ServiceErrorBody {
  code?: string;
  message?: string;
  metadata?: Record<string, unknown>;
}

function serviceErrorBody(error: unknown): ServiceErrorBody | null {
  let body: unknown;
  if (axios.isAxiosError(error)) body = error.response?.data;
  else if (error !== null && typeof error === 'object')
    body = (error as { response?: { data?: unknown } }).response?.data;
  return body !== null && typeof body === 'object' ? (body as ServiceErrorBody) : null;
}

/** Placeholders come from the metadata: numbers stay numbers, everything else becomes text. */
function metadataParams(metadata: unknown): TranslateParams {
  if (metadata === null || typeof metadata !== 'object') return {};
  const params: TranslateParams = {};
  for (const [name, value] of Object.entries(metadata)) {
    params[name] = typeof value === 'number' ? value : String(value);
  }
  return params;
}

/** The service error code of a failed call, if it carries one. */
export function serviceErrorCode(error: unknown): string | null {
  const code = serviceErrorBody(error)?.code;
  return typeof code === 'string' && code !== '' ? code : null;
}

/**
 * The text to show for a failed call: the service code's own text, else the network text when
 * nothing answered, else the caller's fallback.
 */
export function getErrorMessage(
  error: unknown,
  fallbackKey = 'errors.common.unexpected',
  fallbackParams?: TranslateParams,
): string {
  const body = serviceErrorBody(error);
  const code = typeof body?.code === 'string' ? body.code : '';
  if (code !== '') {
    const key = `errors.api.${code}`;
    const locale = getCurrentLocale();
    if (lookupEntry(locale, key) !== undefined) return translateIn(locale, key, metadataParams(body?.metadata));
  }
  if (axios.isAxiosError(error) && !error.response) return t('errors.common.network');
  return t(fallbackKey, fallbackParams);
}
