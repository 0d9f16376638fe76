import type { AuthResponse, Server } from '../../core/api/types';
import { createLinkHandler, type LinkHandlerDeps } from './linkHandler';

const serviceError = (code: string) => Object.assign(new Error(code), { response: { status: 409, data: { code } } });

const session: AuthResponse = {
  accessToken: 'access',
  refreshToken: 'refresh',
  user: { id: 'u-1', username: 'ada' } as AuthResponse['user'],
};
const server = { id: 's-1', name: 'Guild' } as Server;

/** Deps that record every step in one ordered log. */
function setup(overrides: Partial<LinkHandlerDeps> = {}) {
  const log: string[] = [];
  let signedIn = false;
  const deps: LinkHandlerDeps = {
    isAuthenticated: () => signedIn,
    exchangeHandoff: vi.fn(async (code: string) => {
      log.push(`exchange ${code}`);
      return session;
    }),
    signIn: vi.fn(() => {
      log.push('signed in');
      signedIn = true;
    }),
    joinInvite: vi.fn(async (code: string) => {
      log.push(`join ${code}`);
      return server;
    }),
    lookupInvite: vi.fn(async (code: string) => {
      log.push(`lookup ${code}`);
      return { serverId: 's-9' };
    }),
    openServer: vi.fn(async (serverId: string, record?: Server) => {
      log.push(`open ${serverId}${record ? ' (record)' : ''}`);
    }),
    toast: {
      success: (message) => log.push(`success: ${message}`),
      error: (message) => log.push(`error: ${message}`),
      info: (message) => log.push(`info: ${message}`),
    },
    text: (key) => key,
    errorText: (_error, fallbackKey) => fallbackKey,
    ...overrides,
  };
  const handler = createLinkHandler(deps);
  return { handler, deps, log, signIn: () => (signedIn = true) };
}

const HANDOFF = 'handoff-code-1';

describe('link handler', () => {
  it('signs in with the handoff before joining the invite that came with it', async () => {
    const { handler, log } = setup();
    await handler.runHandoff(HANDOFF, 'abc');
    expect(log).toEqual([
      `exchange ${HANDOFF}`,
      'signed in',
      'join abc',
      'open s-1 (record)',
      'success: app.invite.accepted',
    ]);
  });

  it('keeps an invite pending while signed out and joins it once after sign-in', async () => {
    const { handler, deps, log, signIn } = setup();
    handler.apply({ handoffCode: null, inviteCode: 'abc' });
    await handler.openPendingInvite();
    expect(handler.pendingInvite()).toBe('abc');
    expect(deps.joinInvite).not.toHaveBeenCalled();

    signIn();
    await handler.openPendingInvite();
    await handler.openPendingInvite();
    expect(handler.pendingInvite()).toBeNull();

    // The same link again in this page does nothing.
    handler.apply({ handoffCode: null, inviteCode: 'abc' });
    await handler.openPendingInvite();
    expect(log.filter((line) => line.startsWith('join'))).toEqual(['join abc']);
  });

  it('opens an invite at once when signed in', async () => {
    const { handler, deps, signIn } = setup();
    signIn();
    handler.apply({ handoffCode: null, inviteCode: 'abc' });
    await vi.waitFor(() => expect(deps.openServer).toHaveBeenCalledWith('s-1', server));
    expect(handler.pendingInvite()).toBeNull();
  });

  it('runs a handoff once per page, but lets a failed one be tried again', async () => {
    const exchangeHandoff = vi
      .fn<LinkHandlerDeps['exchangeHandoff']>()
      .mockRejectedValueOnce(serviceError('auth.handoff_code_invalid'))
      .mockResolvedValue(session);
    const { handler, log } = setup({ exchangeHandoff });

    await handler.runHandoff(HANDOFF, null);
    expect(log).toEqual(['error: app.handoff.failed']);
    await handler.runHandoff(HANDOFF, null);
    await handler.runHandoff(HANDOFF, null);
    expect(exchangeHandoff).toHaveBeenCalledTimes(2);
    expect(log).toEqual(['error: app.handoff.failed', 'signed in']);
  });

  it('treats a handoff answer without a session as a failure', async () => {
    const { handler, deps, log } = setup({ exchangeHandoff: async () => ({}) as AuthResponse });
    await handler.runHandoff(HANDOFF, 'abc');
    expect(deps.signIn).not.toHaveBeenCalled();
    expect(deps.joinInvite).not.toHaveBeenCalled();
    expect(log).toEqual(['error: app.handoff.failed']);
  });

  it('opens the server directly when the user is already a member', async () => {
    const { handler, log, signIn } = setup({
      joinInvite: async () => {
        throw serviceError('invites.already_member');
      },
    });
    signIn();
    await handler.openInvite('abc');
    expect(log).toEqual(['lookup abc', 'open s-9', 'info: app.invite.alreadyOpened']);
  });

  it('reports a failed invite, keeps it retryable, and checks the code before any request', async () => {
    const joinInvite = vi
      .fn<LinkHandlerDeps['joinInvite']>()
      .mockRejectedValueOnce(serviceError('invites.expired'))
      .mockResolvedValue(server);
    const lookupInvite = vi.fn(async () => {
      throw new Error('lookup down');
    });
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const { handler, log } = setup({ joinInvite, lookupInvite });

    await handler.openInvite('abc');
    await handler.openInvite('abc');
    expect(log).toEqual(['error: app.invite.openFailed', 'open s-1 (record)', 'success: app.invite.accepted']);

    // A conflict whose lookup fails ends as an ordinary failure.
    joinInvite.mockRejectedValueOnce(serviceError('invites.already_member'));
    log.length = 0;
    await handler.openInvite('other');
    expect(log).toEqual(['error: app.invite.openFailed']);
    expect(warn).toHaveBeenCalledWith('[app] invite lookup after join conflict failed', expect.any(Error));

    joinInvite.mockClear();
    log.length = 0;
    await handler.openInvite('../servers/x');
    expect(joinInvite).not.toHaveBeenCalled();
    expect(log).toEqual(['error: app.invite.openFailed']);
    warn.mockRestore();
  });

  it('keeps the join when showing the server fails', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const { handler, log, signIn } = setup({
      openServer: async () => {
        throw new Error('snapshot failed');
      },
    });
    signIn();
    await handler.openInvite('abc');
    await handler.openInvite('abc');
    expect(log).toEqual(['join abc', 'error: errors.common.unexpected', 'success: app.invite.accepted']);
    warn.mockRestore();
  });
});
