import { api } from '../../core/http/apiClient';
import { fakeAdapter, type FakeAnswer } from '../../core/http/fakeAdapter.testing';
import { useCommunityStore } from '../../core/community/communityStore';
import { createServer, joinByInvite } from './createServerOperations';

const record = (id: string, name: string) => ({ id, name, ownerId: 'me', currentUserPermissions: [] });

function answer(routes: Record<string, FakeAnswer>) {
  const service = fakeAdapter(
    (request) => routes[`${request.method?.toUpperCase()} ${request.url}`] ?? { status: 404 },
  );
  api.defaults.adapter = service.adapter;
  return service;
}

beforeEach(() => {
  useCommunityStore.getState().reset();
  useCommunityStore.getState().setServers([record('s1', 'Old') as never]);
  vi.spyOn(console, 'warn').mockImplementation(() => undefined);
});
afterEach(() => vi.restoreAllMocks());

const names = () => useCommunityStore.getState().servers.map((s) => s.name);

describe('creating and joining servers', () => {
  it('an empty server is created with the trimmed name and listed, not opened', async () => {
    const service = answer({ 'POST /servers': { status: 200, data: record('s2', 'Deep') } });
    await createServer('  Deep  ', null);
    expect(JSON.parse(service.requests[0].data as string)).toEqual({ name: 'Deep' });
    expect(names()).toEqual(['Old', 'Deep']);
    expect(useCommunityStore.getState().activeServerId).toBeNull();
  });

  it('a template is applied, then the whole list is reloaded', async () => {
    const service = answer({
      'POST /templates/gaming/apply': { status: 200, data: record('s2', 'Deep') },
      'GET /servers': { status: 200, data: [record('s1', 'Old'), record('s2', 'Deep')] },
    });
    await createServer(' Deep ', 'gaming');
    expect(JSON.parse(service.requests[0].data as string)).toEqual({ serverName: 'Deep' });
    expect(names()).toEqual(['Old', 'Deep']);
  });

  it('a failed reload after the template was applied does not report a failed creation', async () => {
    const service = answer({ 'POST /templates/gaming/apply': { status: 200 }, 'GET /servers': { status: 500 } });
    await expect(createServer('Deep', 'gaming')).resolves.toBeUndefined();
    expect(service.requests).toHaveLength(2);
    expect(names()).toEqual(['Old']);
  });

  it('a failed apply is reported', async () => {
    answer({ 'POST /templates/gaming/apply': { status: 500 } });
    await expect(createServer('Deep', 'gaming')).rejects.toBeTruthy();
  });

  it('a pasted link joins with the code inside it and lists the server', async () => {
    const service = answer({ 'POST /invites/AbC123/join': { status: 200, data: record('s3', 'Joined') } });
    await joinByInvite('  https://korvath.example/en/invite/AbC123?x=1 ');
    expect(service.requests).toHaveLength(1);
    expect(names()).toEqual(['Old', 'Joined']);
  });
});
