/**
 * What the dock's two signal badges and its presence button say. Pure: the dock reads the stores
 * and a translate function and passes them in.
 */
import type { ConnectionStatus } from '../../../core/realtime/connectionStore';
import type { ConnectionQuality, VoiceScope } from '../../../voice/voiceTypes';

export type BadgeVariant = 'online' | 'neutral' | 'offline';

export interface SignalBadge {
  variant: BadgeVariant;
  /** How many of the four bars are lit. */
  activeBars: number;
  tooltip: string;
}

type Translate = (key: string, params?: Record<string, string | number>) => string;

const SEPARATOR = ' • ';

/** Round trip limits (inclusive) for four, three and two bars; anything slower shows one. */
const LATENCY_STEPS: readonly [number, number][] = [
  [80, 4],
  [140, 3],
  [220, 2],
];

export function pingBadge(status: ConnectionStatus, latencyMs: number | null, t: Translate): SignalBadge {
  const label = t('layout.dock.ping');
  if (status === 'disconnected' || status === 'error')
    return { variant: 'offline', activeBars: 4, tooltip: label + SEPARATOR + t('layout.dock.ping.offline') };
  if (status === 'connecting')
    return { variant: 'neutral', activeBars: 0, tooltip: label + SEPARATOR + t('layout.dock.ping.connecting') };
  if (latencyMs === null) return { variant: 'online', activeBars: 3, tooltip: label };
  const bars = LATENCY_STEPS.find(([limit]) => latencyMs <= limit)?.[1] ?? 1;
  return {
    variant: 'online',
    activeBars: bars,
    tooltip: label + SEPARATOR + `${latencyMs} ms`,
  };
}

export interface VoiceBadgeInput {
  activeScope: VoiceScope | null;
  connecting: boolean;
  connectionQuality: ConnectionQuality | string;
}

const QUALITY: Record<string, { variant: BadgeVariant; activeBars: number; key: string }> = {
  excellent: { variant: 'online', activeBars: 4, key: 'layout.dock.voice.excellent' },
  good: { variant: 'online', activeBars: 3, key: 'layout.dock.voice.good' },
  poor: { variant: 'online', activeBars: 2, key: 'layout.dock.voice.poor' },
  lost: { variant: 'offline', activeBars: 4, key: 'layout.dock.voice.lost' },
};
const MEASURING = { variant: 'neutral' as const, activeBars: 1, key: 'layout.dock.voice.measuring' };

export function voiceBadge(voice: VoiceBadgeInput, t: Translate): SignalBadge {
  if (!voice.activeScope) {
    const tooltip = t('layout.dock.voice.server') + SEPARATOR + t('layout.dock.voice.notConnected');
    return { variant: 'neutral', activeBars: 0, tooltip };
  }
  const label = t(voice.activeScope === 'conversation' ? 'layout.dock.voice.call' : 'layout.dock.voice.server');
  if (voice.connecting)
    return { variant: 'neutral', activeBars: 0, tooltip: label + SEPARATOR + t('layout.dock.voice.connecting') };
  const look = Object.prototype.hasOwnProperty.call(QUALITY, voice.connectionQuality)
    ? QUALITY[voice.connectionQuality]
    : MEASURING;
  return { variant: look.variant, activeBars: look.activeBars, tooltip: label + SEPARATOR + t(look.key) };
}

export interface PresenceButtonInput {
  voiceLocation: string | null;
  saving: boolean;
  customStatusEmoji: string | null;
  customStatusText: string | null;
  presenceLabel: string;
}

/** Where the user talks beats a running save, which beats the custom status, which beats the presence. */
export function presenceButtonText(input: PresenceButtonInput, t: Translate): string {
  if (input.voiceLocation) return input.voiceLocation;
  if (input.saving) return t('presence.saving');
  const custom = customStatusLine(input.customStatusEmoji, input.customStatusText);
  return custom || input.presenceLabel;
}

/** Emoji and text of a custom status joined by a space; empty without one. */
export function customStatusLine(emoji: string | null, text: string | null): string {
  return [emoji, text]
    .map((part) => part?.trim())
    .filter(Boolean)
    .join(' ');
}
