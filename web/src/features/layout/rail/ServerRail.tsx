import { useState, type MouseEvent } from 'react';
import type { Server } from '../../../core/api/types';
import { useTranslation } from '../../../core/i18n';
import { useOwnUserId } from '../../../core/session/authStore';
import { mayOpenServerSettingsFromRail } from '../../../core/permissions/sidebarRights';
import { useCommunityStore } from '../../../core/community/communityStore';
import { useNotificationStore } from '../../../core/notifications/notificationStore';
import { useReadStateStore } from '../../../core/messages/readStateStore';
import { useWorkspaceStore } from '../../../core/workspace/workspaceStore';
import { IconButton } from '../../../ui/IconButton';
import { BellIcon, CompassIcon, PlusIcon } from '../../../ui/icons';
import { Menu, MenuItem, type MenuAnchor } from '../../../ui/Menu';
import { openHome, showServer } from '../../../navigation/serverNavigation';
import { ServerRemovalDialog, type ServerRemovalRequest } from '../../serverRemoval';
import { canOpenServerSettings } from '../../serverSettings';
import { openCreateServer, openDiscovery, openServerSettings } from '../featureSlots';
import { badgeText, homeBadgeCount, initials } from '../../../ui/badges';

/** Below the servers: adding one, and the public directory. */
const RAIL_TOOLS = [
  { labelKey: 'serverSidebar.addServer', open: openCreateServer, Icon: PlusIcon },
  { labelKey: 'discover.title', open: openDiscovery, Icon: CompassIcon },
] as const;

/** The far-left column: home, one button per server, the tools and the notification bell. */
export function ServerRail() {
  const { t } = useTranslation();
  const servers = useCommunityStore((s) => s.servers);
  const activeServerId = useCommunityStore((s) => s.activeServerId);
  const workspace = useWorkspaceStore((s) => s.activeWorkspace);
  const unreadNotifications = useNotificationStore((s) => s.unreadCount);
  const channelCounts = useReadStateStore((s) => s.counts);
  const [menu, setMenu] = useState<{ server: Server; anchor: MenuAnchor } | null>(null);
  const [removal, setRemoval] = useState<ServerRemovalRequest | null>(null);
  const homeBadge = homeBadgeCount(unreadNotifications, channelCounts);

  const onContextMenu = (event: MouseEvent, server: Server) => {
    event.preventDefault();
    setMenu({ server, anchor: { x: event.clientX, y: event.clientY } });
  };

  return (
    <nav className="server-rail" aria-label={t('serverSidebar.railAria')}>
      <div className="server-rail-list">
        <RailButton
          label={t('serverSidebar.homeAria')}
          title="Korvath"
          active={workspace === 'friends'}
          badge={homeBadge}
          className="server-rail-home"
          onClick={openHome}
        >
          <img src="/favicon.svg" alt="Korvath" className="server-rail-home-icon" />
        </RailButton>
        <div className="server-rail-separator" role="separator" />
        {servers.map((server) => (
          <RailButton
            key={server.id}
            label={server.name}
            title={server.name}
            active={workspace === 'server' && server.id === activeServerId}
            serverId={server.id}
            onClick={() => void showServer(server.id)}
            onContextMenu={(event) => onContextMenu(event, server)}
          >
            {server.iconUrl ? (
              <img src={server.iconUrl} alt="" className="server-rail-icon" />
            ) : (
              <span className="server-rail-initials">{initials(server.name)}</span>
            )}
          </RailButton>
        ))}
        {RAIL_TOOLS.map(({ labelKey, open, Icon }) => (
          <RailButton
            key={labelKey}
            label={t(labelKey)}
            title={t(labelKey)}
            className="server-rail-tool"
            onClick={open}
          >
            <Icon />
          </RailButton>
        ))}
      </div>
      <IconButton
        className={unreadNotifications > 0 ? 'server-rail-bell has-unread' : 'server-rail-bell'}
        label={t('serverSidebar.notificationsAria')}
        disabled
      >
        <BellIcon filled={unreadNotifications > 0} />
        {unreadNotifications > 0 && <span className="rail-badge">{badgeText(unreadNotifications)}</span>}
      </IconButton>

      {menu && (
        <ServerContextMenu
          server={menu.server}
          anchor={menu.anchor}
          onClose={() => setMenu(null)}
          onRemove={(mode) => setRemoval({ server: menu.server, mode, origin: 'rail' })}
        />
      )}
      {removal && <ServerRemovalDialog request={removal} onClose={() => setRemoval(null)} />}
    </nav>
  );
}

function ServerContextMenu({
  server,
  anchor,
  onClose,
  onRemove,
}: {
  server: Server;
  anchor: MenuAnchor;
  onClose: () => void;
  onRemove: (mode: 'delete' | 'leave') => void;
}) {
  const { t } = useTranslation();
  const userId = useOwnUserId();
  const isOwner = server.ownerId === userId;
  return (
    <Menu anchor={anchor} label={server.name} onClose={onClose}>
      {mayOpenServerSettingsFromRail(server, userId) && canOpenServerSettings(server, userId) && (
        <MenuItem
          onSelect={() => {
            // The settings open over the server they belong to.
            void showServer(server.id);
            openServerSettings(server.id);
          }}
        >
          {t('serverSidebar.menu.settings')}
        </MenuItem>
      )}
      <MenuItem danger onSelect={() => onRemove(isOwner ? 'delete' : 'leave')}>
        {t(isOwner ? 'serverSidebar.menu.delete' : 'serverSidebar.menu.leave')}
      </MenuItem>
    </Menu>
  );
}

interface RailButtonProps {
  label: string;
  title: string;
  active?: boolean;
  badge?: number;
  className?: string;
  serverId?: string;
  onClick: () => void;
  onContextMenu?: (event: MouseEvent) => void;
  children: React.ReactNode;
}

function RailButton({
  label,
  title,
  active,
  badge = 0,
  className,
  serverId,
  onClick,
  onContextMenu,
  children,
}: RailButtonProps) {
  return (
    <div className={active ? 'server-rail-item is-active' : 'server-rail-item'}>
      <span className="server-rail-pill" aria-hidden="true" />
      <IconButton
        className={className ? `server-rail-button ${className}` : 'server-rail-button'}
        label={label}
        title={title}
        aria-current={active ? 'page' : undefined}
        data-server-id={serverId}
        onClick={onClick}
        onContextMenu={onContextMenu}
      >
        {children}
      </IconButton>
      {badge > 0 && <span className="rail-badge">{badgeText(badge)}</span>}
    </div>
  );
}
