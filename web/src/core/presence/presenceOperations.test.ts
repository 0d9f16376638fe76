import { presenceApi } from '../api/presenceApi';
import type { PresenceRecord } from '../api/types';
import { useConnectionStore } from '../realtime/connectionStore';
import { useAuthStore } from '../session/authStore';
import { withUserDefaults } from '../session/types';
import { useCommunityStore } from '../community/communityStore';
import {
  changeAutoIdleMinutes,
  choosePreference,
  ownDockStatus,
  reportIdle,
  usePreferenceSaveStore,
} from './presenceOperations';
import { PRESENCE_PREFERENCE_KEY } from './presenceRules';
import { usePresenceStore } from './presenceStore';
import { deferred, member } from '../../test/fixtures/storeFixtures';
import { useToastStore } from '../toasts/toastStore';

const record = (extra: Partial<PresenceRecord> = {}): PresenceRecord => ({
  manualStatus: null,
  customStatusText: null,
  customStatusEmoji: null,
  customStatusExpiresAt: null,
  autoIdleMinutes: 10,
  ...extra,
});

const presence = () => usePresenceStore.getState();
const ownMemberStatus = () => useCommunityStore.getState().members.s1?.find((m) => m.userId === 'me')?.status;
const toasts = () => useToastStore.getState().toasts.map((t) => t.message);

beforeEach(() => {
  presence().reset();
  useToastStore.setState({ toasts: [] });
  useConnectionStore.getState().setStatus('connected');
  useAuthStore.setState({
    user: withUserDefaults({ id: 'me', username: 'me', status: 'online' }),
    isAuthenticated: true,
  });
  useCommunityStore.getState().reset();
  useCommunityStore.getState().setMembers('s1', [member('me', { status: 'online' }), member('other')]);
});
afterEach(() => vi.restoreAllMocks());

describe('choosing a preference', () => {
  it('shows the choice at once and rolls it back everywhere when the service refuses', async () => {
    const answer = deferred<PresenceRecord>();
    vi.spyOn(presenceApi, 'setStatus').mockReturnValue(answer.promise);

    const done = choosePreference('invisible');
    expect(presence().preference).toBe('invisible');
    expect(localStorage.getItem(PRESENCE_PREFERENCE_KEY)).toBe('invisible');
    expect(ownDockStatus()).toBe('invisible');
    expect(ownMemberStatus()).toBe('offline');
    expect(useAuthStore.getState().user?.status).toBe('offline');

    answer.reject(new Error('503'));
    await done;
    expect(presence().preference).toBeNull();
    expect(localStorage.getItem(PRESENCE_PREFERENCE_KEY)).toBeNull();
    expect(ownMemberStatus()).toBe('online');
    expect(useAuthStore.getState().user?.status).toBe('online');
    expect(toasts()).toEqual(['Status could not be updated.']);
  });

  it("takes the service's answer on success", async () => {
    vi.spyOn(presenceApi, 'setStatus').mockResolvedValue(record({ manualStatus: 'dnd', customStatusText: 'focus' }));
    await choosePreference('dnd');
    expect(presence()).toMatchObject({ preference: 'dnd', customStatusText: 'focus' });
    expect(ownMemberStatus()).toBe('dnd');
    expect(toasts()).toEqual([]);
  });

  it('does not roll back over a later choice when an earlier one fails', async () => {
    const first = deferred<PresenceRecord>();
    vi.spyOn(presenceApi, 'setStatus')
      .mockReturnValueOnce(first.promise)
      .mockResolvedValueOnce(record({ manualStatus: 'idle' }));
    const firstDone = choosePreference('dnd');
    await choosePreference('idle');
    first.reject(new Error('timeout'));
    await firstDone;
    expect(presence().preference).toBe('idle');
    expect(ownMemberStatus()).toBe('idle');
  });

  it('says it is saving until the latest choice is answered, whichever finishes first', async () => {
    const first = deferred<PresenceRecord>();
    const second = deferred<PresenceRecord>();
    vi.spyOn(presenceApi, 'setStatus').mockReturnValueOnce(first.promise).mockReturnValueOnce(second.promise);
    const saving = () => usePreferenceSaveStore.getState().saving;
    const firstDone = choosePreference('dnd');
    expect(saving()).toBe(true);
    const secondDone = choosePreference('idle');
    first.resolve(record({ manualStatus: 'dnd' }));
    await firstDone;
    expect(saving()).toBe(true);
    second.reject(new Error('timeout'));
    await secondDone;
    expect(saving()).toBe(false);
  });
});

describe('auto away', () => {
  it('reports only changes; with a preference the shown status stays that preference', async () => {
    const report = vi.spyOn(presenceApi, 'reportIdle').mockResolvedValue(undefined);
    presence().setPreference('dnd');
    await reportIdle(true);
    await reportIdle(true);
    expect(report.mock.calls).toEqual([[true]]);
    expect(ownMemberStatus()).toBe('dnd');

    presence().setPreference(null);
    await reportIdle(false);
    await reportIdle(true);
    expect(report.mock.calls).toEqual([[true], [false], [true]]);
    expect(ownMemberStatus()).toBe('idle');
  });

  it('restores the previous delay when the service refuses a new one', async () => {
    vi.spyOn(presenceApi, 'setAutoIdleMinutes').mockRejectedValue(new Error('400'));
    const done = changeAutoIdleMinutes(30);
    expect(presence().autoIdleMinutes).toBe(30);
    await done;
    expect(presence().autoIdleMinutes).toBe(10);
    expect(toasts()).toEqual(['The auto away delay could not be saved.']);
  });
});

describe('connection phases', () => {
  it('shows offline to others once the connection is gone, whatever the preference', async () => {
    vi.spyOn(presenceApi, 'setStatus').mockResolvedValue(record({ manualStatus: 'online' }));
    await choosePreference('online');
    useConnectionStore.getState().setStatus('disconnected');
    expect(ownDockStatus()).toBe('offline');
  });
});
