import { useRef, useState } from 'react';
import { useShallow } from 'zustand/react/shallow';
import { useTranslation } from '../../../core/i18n';
import { useAuthStore } from '../../../core/session/authStore';
import { usePreferenceSaveStore } from '../../../core/presence/presenceOperations';
import { presenceLook } from '../../../core/presence/presenceRules';
import { usePresenceStore } from '../../../core/presence/presenceStore';
import { useMemberStatus } from '../../../core/presence/useMemberStatus';
import { useConnectionStore } from '../../../core/realtime/connectionStore';
import { useCommunityStore } from '../../../core/community/communityStore';
import { useWorkspaceStore } from '../../../core/workspace/workspaceStore';
import { useVoiceStore } from '../../../voice/voiceStore';
import { Avatar } from '../../../ui/Avatar';
import { IconButton } from '../../../ui/IconButton';
import { Name } from '../../../ui/Name';
import { SignOutIcon } from '../../../ui/icons';
import { openUserSettings, useFeatureOpeners } from '../featureSlots';
import { pingBadge, presenceButtonText, voiceBadge } from './dockSignals';
import { PresenceMenu } from './PresenceMenu';
import { SignalBars } from './SignalBars';
import { VoiceDockControls, useVoiceLocation } from './VoiceDockControls';

/**
 * The panel under the side column: who is signed in, how good the connections are, the presence
 * (or where they are talking, with mute, deafen and leave), and the ways to the profile, the
 * settings and out.
 */
export function UserDock() {
  const { t } = useTranslation();
  const user = useAuthStore((s) => s.user);
  const logout = useAuthStore((s) => s.logout);
  const [signingOut, setSigningOut] = useState(false);
  const [menuOpen, setMenuOpen] = useState(false);
  const presenceButton = useRef<HTMLButtonElement>(null);
  const status = useMemberStatus(user?.id ?? '', 'offline');
  const look = presenceLook(status);
  const name = user?.displayName || user?.username || '';
  const location = useVoiceLocation();
  const saving = usePreferenceSaveStore((s) => s.saving);
  const custom = usePresenceStore(useShallow((s) => [s.customStatusEmoji, s.customStatusText] as const));
  const connection = useConnectionStore(useShallow((s) => [s.status, s.latencyMs] as const));
  const voice = useVoiceStore(
    useShallow((s) => ({
      activeScope: s.activeScope,
      activeChannelId: s.activeChannelId,
      connecting: s.connecting,
      connectionQuality: s.connectionQuality,
    })),
  );
  const activeServerId = useCommunityStore((s) => s.activeServerId);
  const workspace = useWorkspaceStore((s) => s.activeWorkspace);
  const openers = useFeatureOpeners();

  const presenceText = presenceButtonText(
    {
      voiceLocation: location,
      saving,
      customStatusEmoji: custom[0],
      customStatusText: custom[1],
      presenceLabel: t(look.labelKey),
    },
    t,
  );

  const openProfile = () => {
    if (!user) return;
    if (openers.fullProfile) openers.fullProfile(user.id, workspace === 'server' ? activeServerId : null);
    else openUserSettings('profile');
  };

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
      <div className="user-dock-row">
        <button
          type="button"
          className="user-dock-avatar"
          name="openProfile"
          aria-label={t('channelSidebar.voice.openProfile')}
          title={t('channelSidebar.voice.openProfile')}
          onClick={openProfile}
        >
          <Avatar name={name} url={user?.avatarUrl} size={36} status={status} statusLabel={t(look.labelKey)} />
        </button>
        <button
          type="button"
          className="user-dock-text"
          name="editProfile"
          title={t('layout.dock.editProfile')}
          onClick={() => openUserSettings('profile')}
        >
          <span className="user-dock-name ellipsis" data-user-id={user?.id}>
            <Name>{name}</Name>
          </span>
          {user?.username && (
            <span className="user-dock-username signed-in-username ellipsis">
              @<Name>{user.username}</Name>
            </span>
          )}
        </button>
        <span className="user-dock-badges">
          <SignalBars name="ping" badge={pingBadge(connection[0], connection[1], t)} />
          <SignalBars name="voice" badge={voiceBadge(voice, t)} />
        </span>
        {location && <VoiceDockControls />}
      </div>
      <button
        ref={presenceButton}
        type="button"
        className={`user-dock-presence${location ? ' is-voice' : ''}`}
        name="presence"
        style={{ color: look.colour }}
        aria-haspopup="menu"
        aria-expanded={menuOpen}
        aria-label={t('layout.dock.presenceAria', { status: presenceText })}
        title={presenceText}
        data-status={status}
        onClick={() => setMenuOpen((open) => !open)}
      >
        <span className="user-dock-presence-dot" aria-hidden="true" />
        <span className="user-dock-presence-text ellipsis">{presenceText}</span>
      </button>
      {menuOpen && presenceButton.current && (
        <PresenceMenu
          anchor={presenceButton.current}
          onClose={() => setMenuOpen(false)}
          onCustomStatus={openers.customStatus ?? null}
        />
      )}
      <div className="user-dock-actions">
        <DockAction name="profileSettings" onClick={() => openUserSettings('profile')}>
          {t('layout.dock.profile')}
        </DockAction>
        {openers.screenShareSettings && location && voice.activeScope === 'channel' && (
          <DockAction name="screenShareSettings" onClick={openers.screenShareSettings}>
            {t('layout.dock.screenShare')}
          </DockAction>
        )}
        <DockAction name="openSettings" onClick={() => openUserSettings('audio')}>
          {t('common.settings')}
        </DockAction>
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

function DockAction({ name, onClick, children }: { name: string; onClick: () => void; children: string }) {
  return (
    <button type="button" className="user-dock-action" name={name} onClick={onClick}>
      {children}
    </button>
  );
}
