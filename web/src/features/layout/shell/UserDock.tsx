import { useState } from 'react';
import { useTranslation } from '../../../core/i18n';
import { useAuthStore } from '../../../core/session/authStore';
import { presenceLook } from '../../../core/presence/presenceRules';
import { useMemberStatus } from '../../../core/presence/useMemberStatus';
import { Avatar } from '../../../ui/Avatar';
import { IconButton } from '../../../ui/IconButton';
import { SignOutIcon } from '../../../ui/icons';
import { VoiceDockControls, useVoiceLocation } from './VoiceDockControls';
import { Name } from '../../../ui/Name';

/**
 * The panel under the side column: who is signed in, their live presence, where they are talking
 * (with mute, deafen and leave) and the way out. The settings dialog joins it with its feature.
 */
export function UserDock() {
  const { t } = useTranslation();
  const user = useAuthStore((s) => s.user);
  const logout = useAuthStore((s) => s.logout);
  const [signingOut, setSigningOut] = useState(false);
  const status = useMemberStatus(user?.id ?? '', 'offline');
  const name = user?.displayName || user?.username || '';
  const presenceLabel = t(presenceLook(status).labelKey);
  const location = useVoiceLocation();

  const signOut = async () => {
    setSigningOut(true);
    try {
      await logout();
    } finally {
      setSigningOut(false);
    }
  };

  return (
    <section className={`user-dock${location ? ' is-voice-active' : ''}`} aria-label={t('layout.dock.aria')}>
      {location && (
        <div className="user-dock-voice-location" title={location}>
          <span className="user-dock-voice-dot" aria-hidden="true" />
          <span className="user-dock-voice-text ellipsis">{location}</span>
        </div>
      )}
      <div className="user-dock-row">
        <Avatar name={name} url={user?.avatarUrl} size={36} status={status} statusLabel={presenceLabel} />
        <div className="user-dock-text">
          <span className="user-dock-name ellipsis" data-user-id={user?.id}>
            <Name>{name}</Name>
          </span>
          {user?.username && (
            <span className="user-dock-username signed-in-username ellipsis">
              @<Name>{user.username}</Name>
            </span>
          )}
        </div>
        {location && <VoiceDockControls />}
        <IconButton
          name="signOut"
          className="user-dock-button"
          label={signingOut ? t('session.signingOut') : t('session.signOut')}
          onClick={() => void signOut()}
          disabled={signingOut}
        >
          <SignOutIcon size={18} />
        </IconButton>
      </div>
    </section>
  );
}
