import { useTranslation } from '../../core/i18n';
import type { Server } from '../../core/api/types';
import { SettingSwitch } from './SettingSwitch';
import { setServerMentions } from './settingsOperations';
import { useOwnMember } from './useActiveServer';

/** Preferences of the user in the active server; drawn once the own member entry is loaded. */
export function ServerPreferencesPage({ server }: { server: Server }) {
  const { t } = useTranslation();
  const member = useOwnMember(server.id);
  if (!member) return null;
  return (
    <div className="settings-page">
      <div className="settings-card">
        <SettingSwitch
          title={t('settings.server.mentionsTitle')}
          subtitle={t('settings.server.mentionsSubtitle')}
          checked={member.mentionsEnabled}
          onChange={(next) => void setServerMentions(server.id, member.userId, next)}
        />
      </div>
    </div>
  );
}
