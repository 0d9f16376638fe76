import { useEffect, useId } from 'react';
import { useTranslation } from '../../core/i18n';
import { ModalHeader } from '../../ui/ModalHeader';
import { SideNavDialog } from '../../ui/SideNavDialog';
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
    <SideNavDialog
      labelledBy={titleId}
      onClose={onClose}
      closeLabel={t('settings.close')}
      className="user-settings-modal"
      kicker={t('settings.kicker')}
      heading={t('settings.title')}
      body={t('settings.subtitle')}
      navLabel={t('settings.kicker')}
      items={pageButtons(server !== null).map((id) => ({ id, label: t(`settings.nav.${id}`) }))}
      current={open}
      onSelect={onPageChange}
    >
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
    </SideNavDialog>
  );
}
