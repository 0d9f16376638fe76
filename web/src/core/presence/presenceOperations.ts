/**
 * What the user does with their presence, and what the hub connection asks of it. Every change
 * is shown at once (the own dock, the own member entries) and written to the service; a refused
 * preference or auto-away change puts the previous value back.
 */
import { presenceApi } from '../api/presenceApi';
import type { PresencePreference } from '../api/types';
import { api } from '../http/apiClient';
import { getErrorMessage } from '../http/errorMessage';
import { useConnectionStore } from '../realtime/connectionStore';
import { useAuthStore } from '../session/authStore';
import { useCommunityStore } from '../community/communityStore';
import { derivedStatus, publicStatus, type OwnStatus } from './presenceRules';
import { usePresenceStore } from './presenceStore';
import { toast } from '../toasts/toastStore';
import { create } from '../store';

const presence = () => usePresenceStore.getState();

/** Whether a preference change is on its way to the service (the dock says "saving"). */
export const usePreferenceSaveStore = create<{ saving: boolean }>()(() => ({ saving: false }));
let preferenceRun = 0;

/** What the own dock shows: `invisible` stays visible to the user. */
export function ownDockStatus(): OwnStatus {
  const { preference, isIdle } = presence();
  return derivedStatus(useConnectionStore.getState().status, preference, isIdle);
}

/** Writes the status others see into the own user record and every member list. */
export function applyOwnStatus(preference: PresencePreference | null = presence().preference): void {
  const user = useAuthStore.getState().user;
  if (!user) return;
  const status = publicStatus(derivedStatus(useConnectionStore.getState().status, preference, presence().isIdle));
  if (user.status !== status) useAuthStore.getState().updateUser({ status });
  useCommunityStore.getState().updateMemberStatus(user.id, status);
}

/** Every way of choosing (dock menu, tray) goes through here, so each shows the saving flag. */
export async function choosePreference(next: PresencePreference | null): Promise<void> {
  const previous = presence().preference;
  const run = ++preferenceRun;
  usePreferenceSaveStore.setState({ saving: true });
  presence().setPreference(next);
  applyOwnStatus(next);
  try {
    const record = await presenceApi.setStatus(next);
    // A later choice made while this one was on its way wins.
    if (presence().preference !== next) return;
    presence().applyServerState(record);
    applyOwnStatus(presence().preference);
  } catch (error) {
    if (presence().preference !== next) return;
    presence().setPreference(previous);
    applyOwnStatus(previous);
    toast.error(getErrorMessage(error, 'presence.error.updateFailed'));
  } finally {
    if (run === preferenceRun) usePreferenceSaveStore.setState({ saving: false });
  }
}

export async function loadOwnPresence(): Promise<void> {
  try {
    presence().applyServerState(await presenceApi.getMine());
    applyOwnStatus();
  } catch {
    // The stored preference stays until the next answer.
  }
}

export interface CustomStatusInput {
  text: string | null;
  emoji: string | null;
  expiresAt: string | null;
}

/** Resolves to whether the service took it. */
export async function saveCustomStatus(input: CustomStatusInput): Promise<boolean> {
  try {
    presence().applyServerState(await presenceApi.setCustomStatus(input));
    return true;
  } catch (error) {
    toast.error(getErrorMessage(error, 'presence.customStatus.error.saveFailed'));
    return false;
  }
}

export async function clearCustomStatus(): Promise<boolean> {
  try {
    presence().applyServerState(await presenceApi.clearCustomStatus());
    return true;
  } catch (error) {
    toast.error(getErrorMessage(error, 'presence.customStatus.error.saveFailed'));
    return false;
  }
}

export async function changeAutoIdleMinutes(minutes: number): Promise<void> {
  const previous = presence().autoIdleMinutes;
  presence().setAutoIdleMinutes(minutes);
  try {
    const record = await presenceApi.setAutoIdleMinutes(minutes);
    if (presence().autoIdleMinutes !== minutes) return;
    presence().applyServerState(record);
  } catch (error) {
    if (presence().autoIdleMinutes !== minutes) return;
    presence().setAutoIdleMinutes(previous);
    toast.error(getErrorMessage(error, 'presence.error.autoIdleUpdateFailed'));
  }
}

/** The activity watcher's verdict; only a change reaches the service. */
export async function reportIdle(isIdle: boolean): Promise<void> {
  if (presence().isIdle === isIdle) return;
  presence().setIdle(isIdle);
  applyOwnStatus();
  try {
    await presenceApi.reportIdle(isIdle);
  } catch {
    // The next change reports again.
  }
}

/** After each hub start or reconnect: the service learns the stored preference again. */
export async function writeBackAfterConnect(ownUserId: string): Promise<void> {
  const preference = presence().preference;
  if (!preference) return;
  try {
    await api.patch('/users/me', { status: preference }, { requireSession: true });
  } catch {
    // Best effort: the preference is sent again on the next connect.
  }
  useCommunityStore.getState().updateMemberStatus(ownUserId, preference);
}

export type OwnEntriesPhase = 'connecting' | 'offline';

/** The own entries while reconnecting (stored preference, no idle) and after the connection ended. */
export function showOwnEntries(ownUserId: string, phase: OwnEntriesPhase): void {
  const status = phase === 'connecting' ? derivedStatus('connecting', presence().preference, false) : 'offline';
  useCommunityStore.getState().updateMemberStatus(ownUserId, status);
}
