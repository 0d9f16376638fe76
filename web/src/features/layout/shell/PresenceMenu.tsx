import type { PresencePreference } from '../../../core/api/types';
import { useTranslation } from '../../../core/i18n';
import { choosePreference } from '../../../core/presence/presenceOperations';
import { presenceLook } from '../../../core/presence/presenceRules';
import { usePresenceStore } from '../../../core/presence/presenceStore';
import { Menu, MenuItem, MenuSeparator } from '../../../ui/Menu';
import { customStatusLine } from './dockSignals';

interface Choice {
  preference: PresencePreference | null;
  labelKey: string;
  descriptionKey?: string;
}

const CHOICES: readonly Choice[] = [
  { preference: null, labelKey: 'presence.automatic', descriptionKey: 'presence.automatic.description' },
  { preference: 'online', labelKey: 'presence.online' },
  { preference: 'idle', labelKey: 'presence.idle' },
  { preference: 'dnd', labelKey: 'presence.dnd' },
  { preference: 'invisible', labelKey: 'presence.invisible', descriptionKey: 'presence.invisible.description' },
];

/** The presence choices under the dock's presence button, and the way to the custom status. */
export function PresenceMenu({
  anchor,
  onClose,
  onCustomStatus,
}: {
  anchor: HTMLElement;
  onClose: () => void;
  /** Opens the custom status dialog; without one the entry is left out. */
  onCustomStatus: (() => void) | null;
}) {
  const { t } = useTranslation();
  const preference = usePresenceStore((s) => s.preference);
  const custom = usePresenceStore((s) => customStatusLine(s.customStatusEmoji, s.customStatusText));
  return (
    <Menu anchor={anchor} label={t('presence.menuLabel')} onClose={onClose} className="presence-menu">
      {CHOICES.map((choice) => (
        <MenuItem
          key={choice.labelKey}
          checked={preference === choice.preference}
          icon={
            <span
              className="presence-menu-dot"
              style={{ background: presenceLook(choice.preference ?? 'online').colour }}
            />
          }
          onSelect={() => void choosePreference(choice.preference)}
        >
          <span className="presence-menu-label" data-preference={choice.preference ?? 'automatic'}>
            {t(choice.labelKey)}
          </span>
          {choice.descriptionKey && <span className="presence-menu-description">{t(choice.descriptionKey)}</span>}
        </MenuItem>
      ))}
      {onCustomStatus && (
        <>
          <MenuSeparator />
          <MenuItem onSelect={onCustomStatus}>
            <span className="presence-menu-label">
              {t(custom ? 'presence.customStatus.edit' : 'presence.customStatus.set')}
            </span>
            {custom && <span className="presence-menu-description">{custom}</span>}
          </MenuItem>
        </>
      )}
    </Menu>
  );
}
