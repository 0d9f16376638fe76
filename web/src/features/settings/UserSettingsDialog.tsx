import { useEffect, useId } from 'react';
import { useTranslation } from '../../core/i18n';
import { IconButton } from '../../ui/IconButton';
import { Modal } from '../../ui/Modal';
import { ModalHeader } from '../../ui/ModalHeader';
import { ApplicationPage } from './ApplicationPage';
import { ProfilePage } from './ProfilePage';
import { ServerPreferencesPage } from './ServerPreferencesPage';
import { pageButtons, shownPage, type UserSettingsPage } from './settingsPages';
import { useActiveServer } from './useActiveServer';
import './settings.css';

export interface UserSettingsDialogProps {
  page: UserSettingsPage;
  onPageChange: (page: UserSettingsPage) => void;
  onClose: () => void;
}

/** The user's own settings: a side list of pages and the open page. */
export function UserSettingsDialog({ page, onPageChange, onClose }: UserSettingsDialogProps) {
  const { t } = useTranslation();
  const titleId = useId();
  const server = useActiveServer();
  const open = shownPage(page, server !== null);

  // A server page whose server went away stays on the profile, even if a server opens again.
  useEffect(() => {
    if (open !== page) onPageChange(open);
  }, [open, page, onPageChange]);

  return (
    <Modal labelledBy={titleId} onDismiss={onClose} className="user-settings-modal">
      <IconButton className="user-settings-close" name="closeSettings" label={t('settings.close')} onClick={onClose}>
        ×
      </IconButton>
      <nav className="user-settings-side" aria-label={t('settings.kicker')}>
        <span className="modal-kicker">{t('settings.kicker')}</span>
        <strong className="user-settings-title">{t('settings.title')}</strong>
        <p className="user-settings-side-body">{t('settings.subtitle')}</p>
        <ul className="user-settings-nav">
          {pageButtons(server !== null).map((id) => (
            <li key={id}>
              <button
                type="button"
                className={id === open ? 'user-settings-nav-item is-active' : 'user-settings-nav-item'}
                aria-current={id === open ? 'page' : undefined}
                data-page={id}
                onClick={() => onPageChange(id)}
              >
                {t(`settings.nav.${id}`)}
              </button>
            </li>
          ))}
        </ul>
      </nav>
      <div className="user-settings-main" data-page={open}>
        {open === 'profile' && (
          <>
            <ModalHeader
              titleId={titleId}
              kicker={t('settings.profile.kicker')}
              title={t('settings.profile.title')}
              description={t('settings.profile.subtitle')}
            />
            <ProfilePage />
          </>
        )}
        {open === 'server' && server && (
          <>
            <ModalHeader titleId={titleId} kicker={t('settings.server.kicker')} title={server.name} />
            <ServerPreferencesPage key={server.id} server={server} />
          </>
        )}
        {(open === 'audio' || open === 'security') && (
          <ModalHeader
            titleId={titleId}
            kicker={t(`settings.${open}.kicker`)}
            title={t(`settings.nav.${open}`)}
            description={t('settings.pagePending')}
          />
        )}
        {open === 'app' && (
          <>
            <ModalHeader
              titleId={titleId}
              kicker={t('settings.app.kicker')}
              title={t('settings.app.title')}
              description={t('settings.app.subtitle')}
            />
            <ApplicationPage />
          </>
        )}
      </div>
    </Modal>
  );
}
