import { useEffect, useState } from 'react';
import { authApi } from '../../core/api/authApi';
import { platform, type Unlisten } from '../../core/platform';
import { t } from '../../core/i18n';
import { storeSession, useAuthStore } from '../../core/session/authStore';
import { toast } from '../../core/toasts/toastStore';
import { appInviteJoinDeps } from '../../navigation/inviteJoin';
import { followDeepLinks } from './deepLinks';
import { hasCodes, readEntryCodes, withoutEntryCodes } from './linkCodes';
import { createLinkHandler, type LinkHandler } from './linkHandler';

function createAppLinkHandler(): LinkHandler {
  return createLinkHandler({
    isAuthenticated: () => useAuthStore.getState().isAuthenticated,
    exchangeHandoff: authApi.exchangeHandoff,
    signIn: storeSession,
    ...appInviteJoinDeps,
  });
}

/** Takes the codes off the address bar (no reload), so a later reload does not repeat them. */
function takeEntryCodes() {
  const codes = readEntryCodes(window.location.search);
  if (hasCodes(codes)) window.history.replaceState(window.history.state, '', withoutEntryCodes(window.location.href));
  return codes;
}

/**
 * The app root's start: restore the session, then act on the entry URL's codes and on the
 * shell's deep links; later, open a waiting invite as soon as the user is signed in.
 */
export function useAppStart(): void {
  const [links] = useState(createAppLinkHandler);
  const isAuthenticated = useAuthStore((state) => state.isAuthenticated);

  useEffect(() => {
    let cancelled = false;
    let stopDeepLinks: Unlisten | null = null;
    const keepSubscription = (unlisten: Unlisten) => {
      if (cancelled) unlisten();
      else stopDeepLinks = unlisten;
    };

    const start = async () => {
      await useAuthStore.getState().initFromStorage();
      if (cancelled) return;
      links.apply(takeEntryCodes());
      try {
        await followDeepLinks(platform, (codes) => links.apply(codes), keepSubscription);
      } catch (error) {
        if (cancelled) return;
        console.error('[app] deep link bootstrap failed', error);
        toast.error(t('app.updater.deepLinkFailed'));
      }
    };
    void start();

    return () => {
      cancelled = true;
      stopDeepLinks?.();
    };
  }, [links]);

  useEffect(() => {
    if (isAuthenticated) void links.openPendingInvite();
  }, [links, isAuthenticated]);
}
