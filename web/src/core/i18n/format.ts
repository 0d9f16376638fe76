import { cachedIntl as cached } from './intlCache';
import { formattingTag, getCurrentLocale } from './localePreference';
import { translateIn } from './lookup';
import type { Locale } from './types';

export type DateInput = string | number | Date;

function toDate(input: DateInput): Date | null {
  const date = input instanceof Date ? input : new Date(input);
  return Number.isNaN(date.getTime()) ? null : date;
}

function formatDateWith(input: DateInput, options: Intl.DateTimeFormatOptions, locale: Locale): string {
  const date = toDate(input);
  if (!date) return String(input);
  return cached('date', locale, options, (tag) => new Intl.DateTimeFormat(tag, options)).format(date);
}

/** For example "05 March 2025". */
export function formatLongDate(input: DateInput, locale: Locale = getCurrentLocale()): string {
  return formatDateWith(input, { day: '2-digit', month: 'long', year: 'numeric' }, locale);
}

/** The one clock time of every view: "09:41 AM" in English, "09:41" in Turkish. */
export function formatTime(input: DateInput, locale: Locale = getCurrentLocale()): string {
  return formatDateWith(input, { hour: '2-digit', minute: '2-digit' }, locale);
}

export function formatDateTime(input: DateInput, locale: Locale = getCurrentLocale()): string {
  return formatDateWith(input, { dateStyle: 'medium', timeStyle: 'short' }, locale);
}

export function formatNumber(
  value: number,
  options: Intl.NumberFormatOptions = {},
  locale: Locale = getCurrentLocale(),
): string {
  return cached('number', locale, options, (tag) => new Intl.NumberFormat(tag, options)).format(value);
}

/** Math.round already rounds halves toward positive infinity (-1.5 -> -1). */
const roundHalfUp = (value: number): number => Math.round(value) + 0;

/**
 * "Just now", "5 minutes ago", "in 2 hours", "yesterday", ... and past a week the date
 * (day and short month). Unreadable input reads as "Just now".
 */
export function formatRelativeTime(
  input: DateInput,
  locale: Locale = getCurrentLocale(),
  now: number = Date.now(),
): string {
  const date = toDate(input);
  const justNow = () => translateIn(locale, 'notifications.time.justNow');
  if (!date) return justNow();
  const minutes = roundHalfUp((date.getTime() - now) / 60_000);
  if (minutes === 0) return justNow();
  const relative = cached(
    'relative',
    locale,
    { numeric: 'auto' },
    (tag) => new Intl.RelativeTimeFormat(tag, { numeric: 'auto' }),
  );
  if (Math.abs(minutes) < 60) return relative.format(minutes, 'minute');
  const hours = roundHalfUp(minutes / 60);
  if (Math.abs(hours) < 24) return relative.format(hours, 'hour');
  const days = roundHalfUp(hours / 24);
  if (Math.abs(days) < 7) return relative.format(days, 'day');
  return formatDateWith(date, { day: '2-digit', month: 'short' }, locale);
}

/** Collation for sorting names: case- and accent-insensitive, digits in numeric order. */
export function compareText(a: string, b: string, locale: Locale = getCurrentLocale()): number {
  return cached(
    'collator',
    locale,
    {},
    (tag) => new Intl.Collator(tag, { sensitivity: 'base', numeric: true }),
  ).compare(a, b);
}

/** Lower-casing that knows the language ("I" is "ı" in Turkish). */
export function toLocaleLower(text: string, locale: Locale = getCurrentLocale()): string {
  return text.toLocaleLowerCase(formattingTag(locale));
}
