import { useState } from 'react';
import type { Category, Member, Server } from '../../core/api/types';
import { useTranslation } from '../../core/i18n';
import type { SidebarRights } from '../../core/permissions/sidebarRights';
import { useFriendsStore } from '../../core/friends/friendsStore';
import { useCommunityStore } from '../../core/community/communityStore';
import { inviteToServer, openDirectMessage, updateBlockedUser } from '../../navigation/socialNavigation';
import { Name } from '../../ui/Name';
import { useOwnUserId } from '../../core/session/authStore';
import { canOpenServerSettings } from '../serverSettings';
import { Menu, MenuItem, MenuPanel, MenuSection, MenuSeparator, type MenuAnchor } from '../../ui/Menu';
import { useSettingsStore } from '../../core/settings/settingsStore';
import { toast } from '../../core/toasts/toastStore';
import { MUTE_CHOICES, muteChannel, NOTIFICATION_LEVELS, setChannelNotificationLevel } from './channelOperations';
import type { InsertTarget } from './layoutMove';
import type { EditRequest } from './SidebarDialogs';

export type MenuState =
  | { kind: 'server'; anchor: MenuAnchor }
  | { kind: 'entity'; anchor: MenuAnchor; entity: EditRequest }
  | { kind: 'insert'; anchor: MenuAnchor; target: InsertTarget }
  | { kind: 'occupant'; anchor: MenuAnchor; userId: string; element: Element }
  | null;

/** The app page's dialogs that the server menu opens; an entry shows only when its opener is given. */
export interface ServerDialogOpeners {
  onOpenSettings?: (serverId: string) => void;
  onCreateInvite?: (serverId: string) => void;
}

export function ServerMenu({
  server,
  rights,
  anchor,
  onClose,
  onCreate,
  onRemove,
  onOpenSettings,
  onCreateInvite,
}: {
  server: Server;
  rights: SidebarRights;
  anchor: MenuAnchor;
  onClose: () => void;
  onCreate: (kind: 'channel' | 'category') => void;
  onRemove: (mode: 'delete' | 'leave') => void;
} & ServerDialogOpeners) {
  const { t } = useTranslation();
  const userId = useOwnUserId();
  const settingsEntry = !!onOpenSettings && rights.openSettings && canOpenServerSettings(server, userId);
  const inviteEntry = !!onCreateInvite && rights.createInvite;
  return (
    <Menu
      anchor={anchor}
      label={t('channelSidebar.serverMenuAria', { name: server.name })}
      onClose={onClose}
      className="server-menu"
    >
      {settingsEntry && (
        <MenuItem onSelect={() => onOpenSettings?.(server.id)}>{t('channelSidebar.serverMenu.settings')}</MenuItem>
      )}
      {inviteEntry && (
        <MenuItem onSelect={() => onCreateInvite?.(server.id)}>{t('channelSidebar.serverMenu.invite')}</MenuItem>
      )}
      {rights.create && (settingsEntry || inviteEntry) && <MenuSeparator />}
      {rights.create && (
        <>
          <MenuItem icon="#" onSelect={() => onCreate('channel')}>
            {t('channelSidebar.serverMenu.createChannel')}
          </MenuItem>
          <MenuItem icon="≡" onSelect={() => onCreate('category')}>
            {t('channelSidebar.serverMenu.createCategory')}
          </MenuItem>
        </>
      )}
      {rights.create && <MenuSeparator />}
      <MenuItem danger onSelect={() => onRemove(rights.isOwner ? 'delete' : 'leave')}>
        {t(rights.isOwner ? 'channelSidebar.serverMenu.deleteServer' : 'channelSidebar.serverMenu.leaveServer')}
      </MenuItem>
    </Menu>
  );
}

export function EntityMenu({
  entity,
  rights,
  anchor,
  onClose,
  onCreateInside,
  onEdit,
  onDelete,
}: {
  entity: EditRequest;
  rights: SidebarRights;
  anchor: MenuAnchor;
  onClose: () => void;
  onCreateInside: (category: Category) => void;
  onEdit: (entity: EditRequest) => void;
  onDelete: (entity: EditRequest) => void;
}) {
  const { t } = useTranslation();
  const name = entity.kind === 'channel' ? entity.channel.name : entity.category.name;
  const editorEntries = rights.edit || rights.delete;
  return (
    <Menu anchor={anchor} label={name} onClose={onClose} className="entity-menu">
      {entity.kind === 'category' && rights.create && (
        <>
          <MenuItem icon="#" onSelect={() => onCreateInside(entity.category)}>
            {t('channelSidebar.serverMenu.createChannel')}
          </MenuItem>
          {editorEntries && <MenuSeparator />}
        </>
      )}
      {editorEntries && (
        <>
          <MenuItem disabled={!rights.edit} onSelect={() => onEdit(entity)}>
            {t('common.settings')}
          </MenuItem>
        </>
      )}
      {entity.kind === 'channel' && (
        <>
          {editorEntries && <MenuSeparator />}
          <MenuSection label={t('channelSidebar.notifications.label')}>
            {NOTIFICATION_LEVELS.map((level) => (
              <MenuItem key={level} onSelect={() => void setChannelNotificationLevel(entity.channel.id, level)}>
                {t(`channelSidebar.notifications.${level}`)}
              </MenuItem>
            ))}
          </MenuSection>
          <MenuSeparator />
          <MenuSection label={t('channelSidebar.muteSubmenu.label')}>
            {MUTE_CHOICES.map((choice) => (
              <MenuItem key={choice.key} onSelect={() => void muteChannel(entity.channel.id, choice)}>
                {t(`channelSidebar.muteSubmenu.${choice.key}`)}
              </MenuItem>
            ))}
          </MenuSection>
        </>
      )}
      {rights.delete && (
        <>
          <MenuSeparator />
          <MenuItem danger onSelect={() => onDelete(entity)}>
            {t('common.delete')}
          </MenuItem>
        </>
      )}
    </Menu>
  );
}

export function InsertMenu({
  anchor,
  onClose,
  onCreate,
}: {
  anchor: MenuAnchor;
  onClose: () => void;
  onCreate: () => void;
}) {
  const { t } = useTranslation();
  return (
    <Menu anchor={anchor} label={t('channelSidebar.serverMenu.createChannel')} onClose={onClose}>
      <MenuItem icon="#" onSelect={onCreate}>
        {t('channelSidebar.serverMenu.createChannel')}
      </MenuItem>
    </Menu>
  );
}

/** Profile, a direct message and the local audio of a person in a voice room. */
export function OccupantMenu({
  serverId,
  member,
  ownUserId,
  anchor,
  onClose,
  onOpenProfile,
}: {
  serverId: string;
  member: Member | null;
  ownUserId: string | null;
  anchor: MenuAnchor;
  onClose: () => void;
  onOpenProfile: () => void;
}) {
  const { t } = useTranslation();
  const friend = useFriendsStore((s) => (member ? (s.friends.find((f) => f.userId === member.userId) ?? null) : null));
  const blocked = useFriendsStore((s) => (member ? s.blockedUsers.some((b) => b.userId === member.userId) : false));
  const servers = useCommunityStore((s) => s.servers);
  const membersByServer = useCommunityStore((s) => s.members);
  const [busy, setBusy] = useState<string | null>(null);
  const locallyMuted = useSettingsStore((s) =>
    member ? (s.localMutedUsersByServer[serverId] ?? []).includes(member.userId) : false,
  );
  const volume = useSettingsStore((s) => (member ? (s.memberVolumesByServer[serverId]?.[member.userId] ?? 100) : 100));
  if (!member) return null;
  const isSelf = member.userId === ownUserId;
  const name = member.nickname || member.displayName || member.username;

  const person = { ...member, displayName: name, directConversationId: friend?.directConversationId ?? null };
  const message = () => openDirectMessage(person);
  const invitable = servers.filter(
    (server) =>
      server.currentUserPermissions?.includes('CreateInvites') &&
      membersByServer[server.id] !== undefined &&
      !membersByServer[server.id]!.some((m) => m.userId === member.userId),
  );
  const invite = (server: Server) => {
    setBusy(server.id);
    inviteToServer(person, server).then(onClose, () => setBusy(null));
  };
  const toggleBlock = () => {
    setBusy('block');
    updateBlockedUser(person, !blocked).then(onClose, () => setBusy(null));
  };

  const toggleLocalMute = () => {
    useSettingsStore.getState().setMemberLocallyMuted(serverId, member.userId, !locallyMuted);
    toast.info(t(locallyMuted ? 'channelSidebar.voice.localUnmuted' : 'channelSidebar.voice.localMuted', { name }));
  };

  return (
    <Menu anchor={anchor} label={name} onClose={onClose} className="occupant-menu">
      <MenuItem onSelect={onOpenProfile}>{t('channelSidebar.voice.openProfile')}</MenuItem>
      {!isSelf && !member.isBot && <MenuItem onSelect={message}>{t('channelSidebar.voice.message')}</MenuItem>}
      {!isSelf && !member.isBot && invitable.length > 0 && (
        <MenuSection label={t('channelSidebar.voice.inviteToServer')}>
          <MenuPanel>
            <strong className="ellipsis">
              <Name>{name}</Name>
            </strong>
            <p className="menu-hint">{t('channelSidebar.voice.inviteHint', { name })}</p>
          </MenuPanel>
          {invitable.map((server) => (
            <MenuItem
              key={server.id}
              keepOpen
              disabled={busy !== null}
              hint={busy === server.id ? '…' : t('common.membersCount', { count: server.memberCount })}
              onSelect={() => invite(server)}
            >
              {server.name}
            </MenuItem>
          ))}
        </MenuSection>
      )}
      {!isSelf && !member.isBot && (
        <MenuItem keepOpen danger={!blocked} disabled={busy !== null} onSelect={toggleBlock}>
          {busy === 'block'
            ? t(blocked ? 'social.actions.unblocking' : 'social.actions.blocking')
            : t(blocked ? 'social.actions.unblock' : 'social.actions.block')}
        </MenuItem>
      )}
      {!isSelf && (
        <>
          <MenuSeparator />
          <MenuPanel>
            <label className="occupant-volume">
              <span>{t('channelSidebar.voice.volume', { value: volume })}</span>
              <input
                type="range"
                min={0}
                max={200}
                value={volume}
                onChange={(event) =>
                  useSettingsStore.getState().setMemberVolume(serverId, member.userId, Number(event.target.value))
                }
              />
            </label>
          </MenuPanel>
          <MenuItem keepOpen checked={locallyMuted} onSelect={toggleLocalMute}>
            {t('channelSidebar.voice.muteForMe')}
          </MenuItem>
        </>
      )}
    </Menu>
  );
}
