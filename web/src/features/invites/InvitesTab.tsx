import { useCallback, useEffect, useState } from 'react';
import { serverApi } from '../../core/api/serverApi';
import type { Invite, Server } from '../../core/api/types';
import { getErrorMessage } from '../../core/http/errorMessage';
import { formatDateTime, useTranslation } from '../../core/i18n';
import { useOwnUserId } from '../../core/session/authStore';
import { toast } from '../../core/toasts/toastStore';
import { SettingSwitch } from '../settings';
import { useCopyButtons } from './copyText';
import { inviteAccess, inviteCreationRequest, inviteLink, remainingLifetime, usesText } from './inviteRules';
import '../../ui/panel.css';
import './invites.css';

const ACCESS_TEXTS = {
  both: { body: 'serverSettings.invites.createManageBody', chip: 'serverSettings.invites.access.createManage' },
  create: { body: 'serverSettings.invites.createOnlyBody', chip: 'serverSettings.invites.access.createOnly' },
  manage: { body: 'serverSettings.invites.createNoPermission', chip: 'serverSettings.invites.access.manageOnly' },
} as const;

/** Creating invites, the latest link, and (for those who manage invites) the history with deletion. */
export function InvitesTab({ server }: { server: Server }) {
  const { t, locale } = useTranslation();
  const userId = useOwnUserId();
  const access = inviteAccess(server, userId);
  const mayChoosePermanent = access.create && access.manage;
  const [permanentChoice, setPermanent] = useState(false);
  const permanent = mayChoosePermanent && permanentChoice;
  const [creating, setCreating] = useState(false);
  const [latest, setLatest] = useState<Invite | null>(null);
  const [history, setHistory] = useState<Invite[]>([]);
  const [loading, setLoading] = useState(false);
  const [deleting, setDeleting] = useState<string | null>(null);
  const { copied, copy } = useCopyButtons();
  const texts = ACCESS_TEXTS[access.create ? (access.manage ? 'both' : 'create') : 'manage'];

  const loadHistory = useCallback(async () => {
    try {
      setHistory(await serverApi.getInvites(server.id));
    } catch (error) {
      toast.error(getErrorMessage(error, 'serverSettings.invitesLoadFailed'));
    }
  }, [server.id]);

  useEffect(() => {
    if (!access.manage) return;
    setLoading(true);
    void loadHistory().finally(() => setLoading(false));
  }, [access.manage, loadHistory]);

  const create = async () => {
    setCreating(true);
    try {
      setLatest(await serverApi.createInvite(server.id, inviteCreationRequest(permanent)));
      toast.success(
        t(permanent ? 'serverSettings.invites.createUnlimitedSuccess' : 'serverSettings.invites.create24hSuccess'),
      );
      if (access.manage) await loadHistory();
    } catch (error) {
      toast.error(getErrorMessage(error, 'serverSettings.inviteCreateFailed'));
    } finally {
      setCreating(false);
    }
  };

  const remove = async (invite: Invite) => {
    setDeleting(invite.id);
    try {
      await serverApi.deleteInvite(server.id, invite.id);
      setHistory((list) => list.filter((entry) => entry.id !== invite.id));
      setLatest((current) => (current?.id === invite.id ? null : current));
      toast.info(t('serverSettings.invites.deleteSuccess'));
    } catch (error) {
      toast.error(getErrorMessage(error, 'serverSettings.inviteDeleteFailed'));
    } finally {
      setDeleting(null);
    }
  };

  const shown = latest ?? history[0] ?? null;
  const copyLabel = (id: string, key: string) => t(copied(id) ? 'serverSettings.invites.copied' : key);

  return (
    <div className="invites-tab">
      <section className="panel-card">
        <header className="panel-card-header">
          <div>
            <h3>{t('serverSettings.invites.createTitle')}</h3>
            <p>{t(texts.body)}</p>
          </div>
          <span className="panel-chip">{t(texts.chip)}</span>
        </header>
        {mayChoosePermanent ? (
          <SettingSwitch
            title={t('serverSettings.invites.unlimitedTitle')}
            subtitle={t('serverSettings.invites.unlimitedBody')}
            checked={permanentChoice}
            onChange={setPermanent}
          />
        ) : (
          !access.create && <p className="invites-note">{t('serverSettings.invites.permissionHint')}</p>
        )}
        <div className="invites-actions">
          <button
            type="button"
            className="button button-primary"
            disabled={!access.create || creating}
            onClick={() => void create()}
          >
            {t(
              creating
                ? 'serverSettings.invites.createBusy'
                : permanent
                  ? 'serverSettings.invites.createUnlimited'
                  : 'serverSettings.invites.create24h',
            )}
          </button>
        </div>
        {shown && (
          <div className="invites-latest" aria-label={t('serverSettings.invites.latestLabel')} role="group">
            <span className="modal-kicker">{t('serverSettings.invites.latestLabel')}</span>
            <strong className="invites-code">{shown.code}</strong>
            <span className="invites-link">{inviteLink(shown.code, locale)}</span>
            <div className="invites-actions">
              <button
                type="button"
                className="button"
                onClick={() => copy('latest-link', inviteLink(shown.code, locale))}
              >
                {copyLabel('latest-link', 'serverSettings.invites.copyLink')}
              </button>
              <button type="button" className="button" onClick={() => copy('latest-code', shown.code)}>
                {copyLabel('latest-code', 'serverSettings.invites.copyCode')}
              </button>
            </div>
          </div>
        )}
      </section>

      {access.manage && (
        <section className="panel-card">
          <header className="panel-card-header">
            <div>
              <h3>{t('serverSettings.invites.historyTitle')}</h3>
              <p>{t('serverSettings.invites.historyBody')}</p>
            </div>
          </header>
          {loading ? (
            <p className="invites-note">{t('serverSettings.invites.loading')}</p>
          ) : history.length === 0 ? (
            <p className="invites-note">{t('serverSettings.invites.empty')}</p>
          ) : (
            <ul className="invites-history">
              {history.map((invite) => {
                const lifetime = remainingLifetime(invite.expiresAt);
                const uses = usesText(invite, locale);
                return (
                  <li key={invite.id} className="invites-entry">
                    <div className="invites-entry-text">
                      <strong className="invites-code">{invite.code}</strong>
                      <span>{t('serverSettings.invites.createdBy', { value: invite.creatorDisplayName })}</span>
                      <span>{t('serverSettings.invites.status', { value: t(lifetime.key, lifetime.params) })}</span>
                      <span>{t(uses.key, uses.params)}</span>
                      <span>
                        {t('serverSettings.invites.createdAt', { value: formatDateTime(invite.createdAt, locale) })}
                      </span>
                    </div>
                    <div className="invites-actions">
                      <button
                        type="button"
                        className="button"
                        onClick={() => copy(`${invite.id}-link`, inviteLink(invite.code, locale))}
                      >
                        {copyLabel(`${invite.id}-link`, 'serverSettings.invites.linkShort')}
                      </button>
                      <button type="button" className="button" onClick={() => copy(`${invite.id}-code`, invite.code)}>
                        {copyLabel(`${invite.id}-code`, 'serverSettings.invites.codeShort')}
                      </button>
                      <button
                        type="button"
                        className="button button-danger"
                        disabled={deleting === invite.id}
                        onClick={() => void remove(invite)}
                      >
                        {t(
                          deleting === invite.id
                            ? 'serverSettings.invites.deleteBusy'
                            : 'serverSettings.invites.delete',
                        )}
                      </button>
                    </div>
                  </li>
                );
              })}
            </ul>
          )}
        </section>
      )}
    </div>
  );
}
