/**
 * Joining a server by invite code, for the entry link, deep links and invite cards alike: join and
 * show the server, or, when the user is already in it, show it all the same.
 */
import { inviteApi } from '../core/api/inviteApi';
import type { InviteLookup, Server } from '../core/api/types';
import { selectAfterInviteOpen } from '../core/community/activeChannelRules';
import { getErrorMessage, serviceErrorCode } from '../core/http/errorMessage';
import { isValidInviteCode } from '../core/http/externalCodes';
import { t } from '../core/i18n';
import { toast } from '../core/toasts/toastStore';
import { openServer } from './openServer';

export interface InviteJoinDeps {
  joinInvite(code: string): Promise<Server>;
  lookupInvite(code: string): Promise<Pick<InviteLookup, 'serverId'>>;
  /** Shows a server; `record` is the server as the service just returned it, when at hand. */
  openServer(serverId: string, record?: Server): Promise<void>;
  toast: { success(message: string): void; error(message: string): void; info(message: string): void };
  text(key: string): string;
  errorText(error: unknown, fallbackKey: string): string;
}

const ALREADY_MEMBER = 'invites.already_member';

/** Resolves true when the server was joined or, being joined already, opened; failures are toasts. */
export async function runInviteJoin(deps: InviteJoinDeps, code: string): Promise<boolean> {
  /** Opens the joined server; the join itself stands even when showing the server fails. */
  const showServer = async (serverId: string, record?: Server) => {
    try {
      await deps.openServer(serverId, record);
    } catch (error) {
      console.warn('[app] opening the server failed', error);
      deps.toast.error(deps.errorText(error, 'errors.common.unexpected'));
    }
  };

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
        return true;
      }
    }
    deps.toast.error(deps.errorText(error, 'app.invite.openFailed'));
    return false;
  }
  await showServer(joined.id, joined);
  deps.toast.success(deps.text('app.invite.accepted'));
  return true;
}

/** The app's own services behind the join. */
export const appInviteJoinDeps: InviteJoinDeps = {
  joinInvite: inviteApi.join,
  lookupInvite: inviteApi.get,
  openServer: async (serverId, record) => void (await openServer(serverId, { record, choose: selectAfterInviteOpen })),
  toast,
  text: (key) => t(key),
  errorText: (error, fallbackKey) => getErrorMessage(error, fallbackKey),
};

/** The join-invite handler of the app page (an invite card's button). */
export const joinInvite = (code: string): Promise<boolean> => runInviteJoin(appInviteJoinDeps, code);
