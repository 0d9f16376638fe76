import { useEffect, useState } from 'react';
import type { InviteLookup } from '../../core/api/types';
import { useCommunityStore } from '../../core/community/communityStore';
import { useTranslation } from '../../core/i18n';
import { initials } from '../../ui/badges';
import { Name } from '../../ui/Name';
import { joinInvite } from '../../navigation/inviteJoin';
import { inviteState, type InviteState } from './conversationRules';
import { lookupInvite } from './homeState';

const STATE_KEYS: Record<InviteState, string> = {
  expired: 'social.inviteCard.expired',
  usedUp: 'social.inviteCard.maxUsesReached',
  temporary: 'social.inviteCard.temporary',
  permanent: 'social.inviteCard.permanent',
};

type Lookup = { kind: 'loading' } | { kind: 'failed' } | { kind: 'ready'; invite: InviteLookup };

/** A server invite sent as a message: the server, its state, and a join or open button. */
export function InviteCard({ code }: { code: string }) {
  const { t } = useTranslation();
  const [lookup, setLookup] = useState<Lookup>({ kind: 'loading' });
  const [running, setRunning] = useState(false);
  const serverId = lookup.kind === 'ready' ? lookup.invite.serverId : null;
  const listed = useCommunityStore((s) => serverId !== null && s.servers.some((server) => server.id === serverId));

  useEffect(() => {
    let live = true;
    setLookup({ kind: 'loading' });
    lookupInvite(code).then(
      (invite) => live && setLookup({ kind: 'ready', invite }),
      () => live && setLookup({ kind: 'failed' }),
    );
    return () => {
      live = false;
    };
  }, [code]);

  if (lookup.kind !== 'ready') {
    return (
      <div className="invite-card is-muted" data-invite-code={code}>
        <span className="invite-card-kicker">{t('social.inviteCard.kicker')}</span>
        <p>{t(lookup.kind === 'loading' ? 'social.inviteCard.loading' : 'social.inviteCard.unavailable')}</p>
        {lookup.kind === 'failed' && (
          <button type="button" className="invite-card-button" disabled>
            {t('social.actions.join')}
          </button>
        )}
      </div>
    );
  }

  const { invite } = lookup;
  const state = inviteState(invite, Date.now());
  const unusable = state === 'expired' || state === 'usedUp';
  const open = async () => {
    setRunning(true);
    try {
      await joinInvite(code);
    } finally {
      setRunning(false);
    }
  };

  return (
    <div className="invite-card" data-invite-code={code}>
      <span className="invite-card-kicker">{t('social.inviteCard.kicker')}</span>
      <div className="invite-card-body">
        <span className="invite-card-icon" aria-hidden="true">
          {invite.serverIconUrl ? <img src={invite.serverIconUrl} alt="" /> : initials(invite.serverName)}
        </span>
        <span className="invite-card-copy">
          <strong className="ellipsis">
            <Name>{invite.serverName}</Name>
          </strong>
          <span>{t('social.inviteCard.members', { count: invite.memberCount })}</span>
          <span className={`invite-card-state is-${state}`}>{t(STATE_KEYS[state])}</span>
        </span>
      </div>
      <button type="button" className="invite-card-button" disabled={unusable || running} onClick={open}>
        {running ? t('social.inviteCard.opening') : t(listed ? 'social.actions.open' : 'social.actions.join')}
      </button>
    </div>
  );
}
