/**
 * What the app does with handoff and invite codes from the entry URL and from deep links:
 * a handoff signs in (then opens the invite that came with it), an invite is joined at once
 * when signed in and otherwise waits for the sign-in. Each code is tried once per page; a
 * failed one leaves the attempted set so a later link may try it again.
 */
import type { AuthResponse } from '../../core/api/types';
import { isValidHandoffCode } from '../../core/http/externalCodes';
import { runInviteJoin, type InviteJoinDeps } from '../../navigation/inviteJoin';
import { isAuthResponse } from '../../core/session/types';
import { hasCodes, type LinkCodes } from './linkCodes';

export interface LinkHandlerDeps extends InviteJoinDeps {
  isAuthenticated(): boolean;
  exchangeHandoff(code: string): Promise<AuthResponse>;
  /** Stores the session the way a sign-in does. */
  signIn(session: AuthResponse): void;
}

export interface LinkHandler {
  /** Acts on the codes of one entry URL or one deep-link request. */
  apply(codes: LinkCodes): void;
  runHandoff(code: string, followUpInvite: string | null): Promise<void>;
  openInvite(code: string): Promise<void>;
  /** Opens the waiting invite, if any, once signed in. */
  openPendingInvite(): Promise<void>;
  pendingInvite(): string | null;
}

export function createLinkHandler(deps: LinkHandlerDeps): LinkHandler {
  const attemptedHandoffs = new Set<string>();
  const attemptedInvites = new Set<string>();
  let pending: string | null = null;

  async function openInvite(code: string): Promise<void> {
    if (attemptedInvites.has(code)) return;
    attemptedInvites.add(code);
    // A failed one may be tried again by a later link.
    if (!(await runInviteJoin(deps, code))) attemptedInvites.delete(code);
  }

  async function runHandoff(code: string, followUpInvite: string | null): Promise<void> {
    if (attemptedHandoffs.has(code)) return;
    attemptedHandoffs.add(code);
    try {
      if (!isValidHandoffCode(code)) throw new Error('invalid handoff code');
      const session = await deps.exchangeHandoff(code);
      if (!isAuthResponse(session)) throw new Error('handoff answer without a session');
      deps.signIn(session);
    } catch (error) {
      attemptedHandoffs.delete(code);
      deps.toast.error(deps.errorText(error, 'app.handoff.failed'));
      return;
    }
    if (followUpInvite) await openInvite(followUpInvite);
  }

  async function openPendingInvite(): Promise<void> {
    if (pending === null || !deps.isAuthenticated()) return;
    const code = pending;
    pending = null;
    await openInvite(code);
  }

  return {
    apply(codes) {
      if (!hasCodes(codes)) return;
      if (codes.handoffCode) {
        void runHandoff(codes.handoffCode, codes.inviteCode);
        return;
      }
      pending = codes.inviteCode;
      void openPendingInvite();
    },
    runHandoff,
    openInvite,
    openPendingInvite,
    pendingInvite: () => pending,
  };
}
