import { useEffect, useId, useRef, useState } from 'react';
import { serverApi } from '../../core/api/serverApi';
import type { Invite, Server } from '../../core/api/types';
import { getErrorMessage } from '../../core/http/errorMessage';
import { formatDateTime, useTranslation } from '../../core/i18n';
import { useOwnUserId } from '../../core/session/authStore';
import { Modal } from '../../ui/Modal';
import { ModalHeader } from '../../ui/ModalHeader';
import { SettingSwitch } from '../settings';
import { useCopyButtons } from './copyText';
import { hasUseLimit, inviteAccess, inviteCreationRequest, inviteLink } from './inviteRules';
import '../../ui/panel.css';
import './invites.css';

/** A fresh invite to a server, made the moment the window opens (and again on each switch change). */
export function InviteModal({ server, onClose }: { server: Server; onClose: () => void }) {
  const { t, locale } = useTranslation();
  const titleId = useId();
  const userId = useOwnUserId();
  const access = inviteAccess(server, userId);
  const mayChoosePermanent = access.create && access.manage;
  const [permanentChoice, setPermanent] = useState(false);
  const permanent = mayChoosePermanent && permanentChoice;
  const [invite, setInvite] = useState<Invite | null>(null);
  const [preparing, setPreparing] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const { copied, copy } = useCopyButtons();
  // Only the newest request's answer is shown: a quick toggle must not put an older invite under the new choice.
  const newest = useRef(0);

  useEffect(() => {
    const request = ++newest.current;
    setInvite(null);
    setError(null);
    if (!access.create) {
      setPreparing(false);
      return;
    }
    setPreparing(true);
    serverApi
      .createInvite(server.id, inviteCreationRequest(permanent))
      .then(
        (created) => {
          if (request === newest.current) setInvite(created);
        },
        (failure: unknown) => {
          if (request === newest.current) setError(getErrorMessage(failure, 'invite.error.prepareFailed'));
        },
      )
      .finally(() => {
        if (request === newest.current) setPreparing(false);
      });
  }, [server.id, access.create, permanent]);

  const shownError = access.create ? error : t('inviteModal.noPermission');
  const link = invite ? inviteLink(invite.code, locale) : null;
  const copyLabel = (id: string, key: string) => t(copied(id) ? 'serverSettings.invites.copied' : key);
  const description = !access.create
    ? 'inviteModal.noPermission'
    : mayChoosePermanent
      ? 'inviteModal.manageBody'
      : 'inviteModal.createOnlyBody';

  return (
    <Modal labelledBy={titleId} onDismiss={onClose} className="invite-modal">
      <ModalHeader
        titleId={titleId}
        kicker={t('inviteModal.kicker')}
        title={server.name}
        description={t(description)}
      />
      <div className="invites-card">
        <span className="modal-kicker">{t('inviteModal.codeLabel')}</span>
        <strong className="invites-code">{invite?.code ?? t('inviteModal.preparingCode')}</strong>
        <p className="invites-note">
          {invite
            ? invite.expiresAt
              ? t('inviteModal.expiryAt', { value: formatDateTime(invite.expiresAt, locale) })
              : t('inviteModal.expiryUnlimited')
            : t('inviteModal.preparingBody')}
        </p>
        <div className="invites-chips">
          <span className="panel-chip">{t(permanent ? 'inviteModal.chipUnlimited' : 'inviteModal.chip24h')}</span>
          <span className="panel-chip">
            {invite && hasUseLimit(invite)
              ? t('inviteModal.maxUses', { count: invite.maxUses })
              : t('inviteModal.unlimitedUses')}
          </span>
        </div>
        {mayChoosePermanent && (
          <SettingSwitch
            title={t('inviteModal.toggleTitle')}
            subtitle={t('inviteModal.toggleBody')}
            checked={permanentChoice}
            onChange={setPermanent}
          />
        )}
        <span className="modal-kicker">{t('inviteModal.linkLabel')}</span>
        <span className="invites-link">{link ?? t('inviteModal.preparingLink')}</span>
        {shownError && (
          <p className="invites-error" role="alert">
            {shownError}
          </p>
        )}
        <div className="invites-actions">
          <button type="button" className="button" disabled={!invite} onClick={() => link && copy('link', link)}>
            {copyLabel('link', 'serverSettings.invites.copyLink')}
          </button>
          <button
            type="button"
            className="button"
            disabled={!invite}
            onClick={() => invite && copy('code', invite.code)}
          >
            {copyLabel('code', 'serverSettings.invites.copyCode')}
          </button>
        </div>
      </div>
      <div className="modal-actions">
        <button type="button" className="button" disabled={preparing} onClick={onClose}>
          {t('inviteModal.closeWindow')}
        </button>
      </div>
    </Modal>
  );
}
