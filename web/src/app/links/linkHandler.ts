/**
 * What the app does with handoff and invite codes from the entry URL and from deep links:
 * a handoff signs in (then opens the invite that came with it), an invite is joined at once
 * when signed in and otherwise waits for the sign-in. Each code is tried once per page; a
 * failed one leaves the attempted set so a later link may try it again.
 */
import type { AuthResponse, InviteLookup, Server } from '../../core/api/types';
import { isValidHandoffCode, isValidInviteCode } from '../../core/http/externalCodes';
import { serviceErrorCode } from '../../core/http/errorMessage';
import { isAuthResponse } from '../../core/session/types';
import { hasCodes, type LinkCodes } from './linkCodes';

export interface LinkHandlerDeps {
  isAuthenticated(): boolean;
  exchangeHandoff(code: string): Promise<AuthResponse>;
  /** Stores the session the way a sign-in does. */
  signIn(session: AuthResponse): void;
  joinInvite(code: string): Promise<Server>;
  lookupInvite(code: string): Promise<Pick<InviteLookup, 'serverId'>>;
  /** Shows a server; `record` is the server as the service just returned it, when at hand. */
  openServer(serverId: string, record?: Server): Promise<void>;
  toast: { success(message: string): void; error(message: string): void; info(message: string): void };
  /** A dictionary text. */
  text(key: string): string;
  /** The user-facing text of a failed call, with a fallback text key. */
  errorText(error: unknown, fallbackKey: string): string;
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

const ALREADY_MEMBER = 'invites.already_member';

export function createLinkHandler(deps: LinkHandlerDeps): LinkHandler {
  const attemptedHandoffs = new Set<string>();
  const attemptedInvites = new Set<string>();
  let pending: string | null = null;

  /** Opens the joined server; the join itself stands even when showing the server fails. */
  async function showServer(serverId: string, record?: Server): Promise<void> {
    try {
      await deps.openServer(serverId, record);
    } catch (error) {
      console.warn('[app] opening the server failed', error);
      deps.toast.error(deps.errorText(error, 'errors.common.unexpected'));
    }
  }

  async function openInvite(code: string): Promise<void> {
    if (attemptedInvites.has(code)) return;
    attemptedInvites.add(code);
    let joined: Server;
    try {
      // A code from outside reaches no request unless it has the shape of a code.
      if (!isValidInviteCode(code)) throw new Error('invalid invite code');
      joined = await deps.joinInvite(code);
    } catch (error) {
      if (serviceErrorCode(error) === ALREADY_MEMBER) {
        let serverId: string | null = null;
        try {
          serverId = (await deps.lookupInvite(code)).serverId;
        } catch (lookupError) {
          console.warn('[app] invite lookup after join conflict failed', lookupError);
        }
        if (serverId) {
          await showServer(serverId);
          deps.toast.info(deps.text('app.invite.alreadyOpened'));
          return;
        }
      }
      attemptedInvites.delete(code);
      deps.toast.error(deps.errorText(error, 'app.invite.openFailed'));
      return;
    }
    await showServer(joined.id, joined);
    deps.toast.success(deps.text('app.invite.accepted'));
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
