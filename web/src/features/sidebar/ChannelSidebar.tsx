import {
  DndContext,
  DragOverlay,
  MeasuringStrategy,
  PointerSensor,
  pointerWithin,
  useSensor,
  useSensors,
  type CollisionDetection,
  type DragEndEvent,
  type DragStartEvent,
} from '@dnd-kit/core';
import { useEffect, useMemo, useRef, useState, type KeyboardEvent, type MouseEvent } from 'react';
import { serverApi } from '../../core/api/serverApi';
import type { Category, Channel, Member, Role, Server } from '../../core/api/types';
import { getErrorMessage } from '../../core/http/errorMessage';
import { useTranslation } from '../../core/i18n';
import { mayMoveMember } from '../../core/permissions/rights';
import { sidebarRights } from '../../core/permissions/sidebarRights';
import { useOwnUserId } from '../../core/session/authStore';
import { isTextLike } from '../../core/community/channelRules';
import { useCommunityStore } from '../../core/community/communityStore';
import { useNotificationStore } from '../../core/notifications/notificationStore';
import { useReadStateStore } from '../../core/messages/readStateStore';
import { toast } from '../../core/toasts/toastStore';
import { useVoiceStore } from '../../voice/voiceStore';
import type { VoiceParticipant } from '../../voice/voiceTypes';
import { selectChannel } from '../../navigation/serverNavigation';
import { anchorOf, useMemberPopoutStore } from '../../core/workspace/memberPopoutStore';
import { ServerRemovalDialog, type ServerRemovalRequest } from '../serverRemoval';
import { initials } from '../../ui/badges';
import { channelGlyph } from '../../ui/channelGlyph';
import { IconButton } from '../../ui/IconButton';
import { endOfTopLevel } from './channelOperations';
import { buildChannelTree } from './channelTree';
import { layoutTargetFor, voiceTargetFor, type DragSubject, type DropZone } from './dragModel';
import { moveLayoutItem, type InsertTarget } from './layoutMove';
import { saveChannelLayout } from './layoutSave';
import { useLayoutSaveStore } from './layoutSaveStore';
import {
  EntityMenu,
  InsertMenu,
  OccupantMenu,
  ServerMenu,
  type MenuState,
  type ServerDialogOpeners,
} from './SidebarMenus';
import { CreateDialog, DeleteDialog, EditDialog, type CreateRequest, type EditRequest } from './SidebarDialogs';
import { CategoryBlock, ChannelRow, DropSlot, OccupantList } from './TreeParts';
import './sidebar.css';
import { Name } from '../../ui/Name';

const NO_CATEGORIES: readonly Category[] = [];
const NO_CHANNELS: readonly Channel[] = [];
const NO_MEMBERS: readonly Member[] = [];
const NO_ROLES: readonly Role[] = [];
const NO_OCCUPANTS: readonly VoiceParticipant[] = [];

// Occupant rows and collapsed categories change the tree's height; zones are measured as it changes.
const MEASURING = { droppable: { strategy: MeasuringStrategy.Always } };

type ModalState =
  | { kind: 'create'; request: CreateRequest }
  | { kind: 'edit'; request: EditRequest }
  | { kind: 'delete'; request: EditRequest }
  | { kind: 'remove-server'; request: ServerRemovalRequest }
  | null;

/** Innermost zone first: a slot beats the row beside it, a row beats its category's area. */
const innermostFirst: CollisionDetection = (args) =>
  pointerWithin(args).sort((a, b) => {
    const rank = (id: string | number) =>
      (args.droppableContainers.find((c) => c.id === id)?.data.current as DropZone | undefined)?.priority ?? 9;
    return rank(a.id) - rank(b.id);
  });

/** The side column of a server: header and menu, toolbar, and the channel tree. */
export function ChannelSidebar({ server, onOpenSettings, onCreateInvite }: { server: Server } & ServerDialogOpeners) {
  const { t } = useTranslation();
  const userId = useOwnUserId();
  const categories = useCommunityStore((s) => s.categories[server.id] ?? NO_CATEGORIES);
  const channels = useCommunityStore((s) => s.channels[server.id] ?? NO_CHANNELS);
  const members = useCommunityStore((s) => s.members[server.id] ?? NO_MEMBERS);
  const roles = useCommunityStore((s) => s.roles[server.id] ?? NO_ROLES);
  const activeChannelId = useCommunityStore((s) => s.activeChannelId);
  const unreadCounts = useReadStateStore((s) => s.counts);
  const mentionCounts = useNotificationStore((s) => s.channelTagCounts);
  const voiceChannelId = useVoiceStore((s) => s.activeChannelId);
  const liveParticipants = useVoiceStore((s) => s.participants);
  const snapshots = useVoiceStore((s) => s.channelParticipants);
  const saving = useLayoutSaveStore((s) => Boolean(s.saving[server.id]));
  const openPopout = useMemberPopoutStore((s) => s.openPopout);
  const rights = sidebarRights(server, userId);
  const [collapsed, setCollapsed] = useState<ReadonlySet<string>>(new Set());
  const [menu, setMenu] = useState<MenuState>(null);
  const [modal, setModal] = useState<ModalState>(null);
  const [drag, setDrag] = useState<DragSubject | null>(null);
  const [pendingMove, setPendingMove] = useState<string | null>(null);
  const suppressClick = useRef(false);
  const headerRef = useRef<HTMLButtonElement>(null);

  const tree = useMemo(() => buildChannelTree(categories, channels), [categories, channels]);
  const self = members.find((m) => m.userId === userId) ?? null;
  const occupantsOf = (channel: Channel) =>
    voiceChannelId === channel.id ? liveParticipants : (snapshots[channel.id] ?? NO_OCCUPANTS);
  const movable = (targetId: string) => {
    const target = members.find((m) => m.userId === targetId);
    return (
      !!target &&
      rights.moveMembers &&
      !pendingMove &&
      !saving &&
      mayMoveMember({ server, userId, self, target, roles })
    );
  };

  const sensors = useSensors(useSensor(PointerSensor, { activationConstraint: { distance: 6 } }));

  useEffect(() => {
    if (!drag) return undefined;
    const bodyClass = drag.kind === 'layout' ? 'is-channel-dragging' : 'is-voice-member-dragging';
    document.body.classList.add(bodyClass);
    return () => document.body.classList.remove(bodyClass);
  }, [drag]);

  const onDragStart = (event: DragStartEvent) => {
    const subject = event.active.data.current as DragSubject | undefined;
    if (!subject || (subject.kind === 'layout' && (saving || !rights.reorder))) return;
    setMenu(null);
    setDrag(subject);
  };

  const endDrag = () => {
    setDrag(null);
    // The click that ends a drag is not a selection.
    suppressClick.current = true;
    setTimeout(() => {
      suppressClick.current = false;
    }, 0);
  };

  const onDragEnd = (event: DragEndEvent) => {
    const subject = drag;
    endDrag();
    if (!subject) return;
    const zone = (event.over?.data.current as DropZone | undefined) ?? null;
    if (subject.kind === 'occupant') {
      const roomId = voiceTargetFor(subject, zone);
      if (roomId) void moveOccupant(subject.userId, roomId);
      return;
    }
    const target = layoutTargetFor(subject, zone);
    if (!target || saving) return;
    const next = moveLayoutItem(categories, channels, subject.item, target);
    if (next) void saveChannelLayout(server.id, next);
  };

  const moveOccupant = async (memberId: string, roomId: string) => {
    setPendingMove(memberId);
    try {
      await serverApi.moveMemberVoiceChannel(server.id, memberId, roomId);
    } catch (error) {
      toast.error(getErrorMessage(error, 'channelSidebar.voice.moveFailed'));
    } finally {
      setPendingMove(null);
    }
  };

  const onSelect = (channel: Channel) => {
    if (suppressClick.current) return;
    if (isTextLike(channel.type)) useReadStateStore.getState().clearCount(channel.id);
    selectChannel(channel);
  };

  const openEntityMenu = (event: MouseEvent, entity: EditRequest) => {
    event.preventDefault();
    event.stopPropagation();
    // Everyone who sees a channel gets its notification and mute choices; categories only for editors.
    if (entity.kind === 'category' && !(rights.create || rights.edit || rights.delete)) return;
    setMenu({ kind: 'entity', anchor: { x: event.clientX, y: event.clientY }, entity });
  };

  const openInsertMenu = (event: MouseEvent, target: InsertTarget) => {
    event.preventDefault();
    event.stopPropagation();
    if (rights.create) setMenu({ kind: 'insert', anchor: { x: event.clientX, y: event.clientY }, target });
  };

  const openOccupantPopout = (event: MouseEvent | KeyboardEvent, memberId: string) => {
    openPopout({
      serverId: server.id,
      userId: memberId,
      anchorRect: anchorOf(event.currentTarget as Element),
      source: 'member-list',
    });
  };

  const createAt = (kind: 'category' | 'channel', target: InsertTarget) => {
    const categoryName = target.categoryId ? (categories.find((c) => c.id === target.categoryId)?.name ?? null) : null;
    setModal({ kind: 'create', request: { kind, target, categoryName } });
  };

  const renderChannel = (channel: Channel, place: InsertTarget) => {
    const occupants = occupantsOf(channel);
    const inThisRoom = voiceChannelId === channel.id;
    return (
      <ChannelRow
        key={channel.id}
        channel={channel}
        place={place}
        active={channel.id === activeChannelId}
        connected={inThisRoom}
        unread={isTextLike(channel.type) && (unreadCounts[channel.id] ?? 0) > 0 && channel.id !== activeChannelId}
        mentions={mentionCounts[channel.id] ?? 0}
        occupants={occupants}
        canDrag={rights.reorder && !saving}
        occupantDropTarget={drag?.kind === 'occupant' && channel.type === 'voice' && drag.fromChannelId !== channel.id}
        onSelect={onSelect}
        onContextMenu={(event, c) => openEntityMenu(event, { kind: 'channel', channel: c })}
      >
        {occupants.length > 0 && (
          <OccupantList
            channel={channel}
            occupants={occupants}
            members={members}
            serverId={server.id}
            ownUserId={userId}
            inThisRoom={inThisRoom}
            movable={movable}
            onOpen={openOccupantPopout}
            onContextMenu={(event, memberId) =>
              setMenu({
                kind: 'occupant',
                anchor: { x: event.clientX, y: event.clientY },
                userId: memberId,
                element: event.currentTarget as Element,
              })
            }
          />
        )}
      </ChannelRow>
    );
  };

  const layoutDragging = drag?.kind === 'layout';
  const slotsLive = layoutDragging && drag.item.kind === 'channel';

  return (
    <div className="channel-sidebar">
      <header className={server.backgroundUrl ? 'sidebar-header has-background' : 'sidebar-header'}>
        {server.backgroundUrl && (
          <img
            className="sidebar-header-background"
            src={server.backgroundUrl}
            alt={t('channelSidebar.backgroundAlt', { name: server.name })}
          />
        )}
        <button
          ref={headerRef}
          type="button"
          className="sidebar-header-button"
          aria-label={t('channelSidebar.serverMenuAria', { name: server.name })}
          aria-haspopup="menu"
          aria-expanded={menu?.kind === 'server'}
          onClick={() => setMenu(menu?.kind === 'server' ? null : { kind: 'server', anchor: headerRef.current! })}
          onContextMenu={(event) => {
            event.preventDefault();
            setMenu({ kind: 'server', anchor: { x: event.clientX, y: event.clientY } });
          }}
        >
          <span className="sidebar-header-icon" aria-hidden="true">
            {server.iconUrl ? <img src={server.iconUrl} alt="" /> : initials(server.name)}
          </span>
          <span className="sidebar-header-name ellipsis">
            <Name>{server.name}</Name>
          </span>
          <span
            className={menu?.kind === 'server' ? 'sidebar-header-chevron is-open' : 'sidebar-header-chevron'}
            aria-hidden="true"
          >
            ▾
          </span>
        </button>
      </header>

      <div className="sidebar-toolbar">
        <span className="sidebar-toolbar-title">{t('channelSidebar.toolbar.channels')}</span>
        {saving && (
          <span className="sidebar-toolbar-saving" role="status">
            {t('channelSidebar.saving')}
          </span>
        )}
        {rights.create && (
          <span className="sidebar-toolbar-actions">
            <IconButton
              name="addChannel"
              className={
                modal?.kind === 'create' && modal.request.kind === 'channel' ? 'sidebar-tool is-active' : 'sidebar-tool'
              }
              label={t('channelSidebar.toolbar.addChannel')}
              onClick={() => createAt('channel', endOfTopLevel(server.id))}
            >
              #
            </IconButton>
            <IconButton
              name="addCategory"
              className={
                modal?.kind === 'create' && modal.request.kind === 'category'
                  ? 'sidebar-tool is-active'
                  : 'sidebar-tool'
              }
              label={t('channelSidebar.toolbar.addCategory')}
              onClick={() => createAt('category', endOfTopLevel(server.id))}
            >
              ≡
            </IconButton>
          </span>
        )}
      </div>

      <DndContext
        sensors={sensors}
        collisionDetection={innermostFirst}
        measuring={MEASURING}
        onDragStart={onDragStart}
        onDragEnd={onDragEnd}
        onDragCancel={endDrag}
      >
        <nav
          className={saving ? 'channel-tree is-saving' : 'channel-tree'}
          aria-label={t('channelSidebar.treeAria', { name: server.name })}
          aria-busy={saving || undefined}
          onContextMenu={(event) => openInsertMenu(event, { categoryId: null, index: tree.topLevel.length })}
        >
          <ul className="channel-tree-list" role="list">
            <DropSlot
              target={{ categoryId: null, index: 0 }}
              active={layoutDragging}
              onContextMenu={(e) => openInsertMenu(e, { categoryId: null, index: 0 })}
            />
            {tree.topLevel.map((item, index) => {
              const after = { categoryId: null, index: index + 1 } as const;
              if (item.kind === 'channel') {
                return [
                  renderChannel(item.channel, { categoryId: null, index }),
                  <DropSlot
                    key={`slot-${index + 1}`}
                    target={after}
                    active={layoutDragging}
                    onContextMenu={(e) => openInsertMenu(e, after)}
                  />,
                ];
              }
              const category = item.category;
              const children = tree.children.get(category.id) ?? [];
              const isCollapsed = collapsed.has(category.id);
              return [
                <CategoryBlock
                  key={category.id}
                  category={category}
                  collapsed={isCollapsed}
                  childCount={children.length}
                  canDrag={rights.reorder && !saving}
                  onToggle={() => {
                    if (suppressClick.current) return;
                    setCollapsed((current) => {
                      const next = new Set(current);
                      if (next.has(category.id)) next.delete(category.id);
                      else next.add(category.id);
                      return next;
                    });
                  }}
                  onContextMenu={(event, c) => openEntityMenu(event, { kind: 'category', category: c })}
                >
                  {!isCollapsed && (
                    <ul className="category-children" role="list">
                      <DropSlot
                        target={{ categoryId: category.id, index: 0 }}
                        active={!!slotsLive}
                        onContextMenu={(e) => openInsertMenu(e, { categoryId: category.id, index: 0 })}
                      />
                      {children.map((channel, j) => [
                        renderChannel(channel, { categoryId: category.id, index: j }),
                        <DropSlot
                          key={`slot-${category.id}-${j + 1}`}
                          target={{ categoryId: category.id, index: j + 1 }}
                          active={!!slotsLive}
                          onContextMenu={(e) => openInsertMenu(e, { categoryId: category.id, index: j + 1 })}
                        />,
                      ])}
                    </ul>
                  )}
                </CategoryBlock>,
                <DropSlot
                  key={`slot-${index + 1}`}
                  target={after}
                  active={layoutDragging}
                  onContextMenu={(e) => openInsertMenu(e, after)}
                />,
              ];
            })}
          </ul>
        </nav>
        <DragOverlay dropAnimation={null}>{drag && <DragPreview subject={drag} />}</DragOverlay>
      </DndContext>

      {menu?.kind === 'server' && (
        <ServerMenu
          server={server}
          rights={rights}
          anchor={menu.anchor}
          onClose={() => setMenu(null)}
          onCreate={(kind) => createAt(kind, endOfTopLevel(server.id))}
          onRemove={(mode) => setModal({ kind: 'remove-server', request: { server, mode, origin: 'sidebar' } })}
          onOpenSettings={onOpenSettings}
          onCreateInvite={onCreateInvite}
        />
      )}
      {menu?.kind === 'entity' && (
        <EntityMenu
          entity={menu.entity}
          rights={rights}
          anchor={menu.anchor}
          onClose={() => setMenu(null)}
          onCreateInside={(category) =>
            createAt('channel', { categoryId: category.id, index: (tree.children.get(category.id) ?? []).length })
          }
          onEdit={(entity) => setModal({ kind: 'edit', request: entity })}
          onDelete={(entity) => setModal({ kind: 'delete', request: entity })}
        />
      )}
      {menu?.kind === 'insert' && (
        <InsertMenu
          anchor={menu.anchor}
          onClose={() => setMenu(null)}
          onCreate={() => createAt('channel', menu.target)}
        />
      )}
      {menu?.kind === 'occupant' && (
        <OccupantMenu
          serverId={server.id}
          member={members.find((m) => m.userId === menu.userId) ?? null}
          ownUserId={userId}
          anchor={menu.anchor}
          onClose={() => setMenu(null)}
          onOpenProfile={() => {
            if (menu.element.isConnected)
              openPopout({
                serverId: server.id,
                userId: menu.userId,
                anchorRect: anchorOf(menu.element),
                source: 'member-list',
              });
          }}
        />
      )}

      {modal?.kind === 'create' && (
        <CreateDialog
          serverId={server.id}
          request={modal.request}
          canReorder={rights.reorder}
          onClose={() => setModal(null)}
        />
      )}
      {modal?.kind === 'edit' && <EditDialog request={modal.request} onClose={() => setModal(null)} />}
      {modal?.kind === 'delete' && (
        <DeleteDialog serverId={server.id} request={modal.request} onClose={() => setModal(null)} />
      )}
      {modal?.kind === 'remove-server' && (
        <ServerRemovalDialog request={modal.request} onClose={() => setModal(null)} />
      )}
    </div>
  );
}

function DragPreview({ subject }: { subject: DragSubject }) {
  const { t } = useTranslation();
  if (subject.kind === 'occupant') {
    return (
      <div className="drag-preview">
        <span className="drag-preview-glyph">{(Array.from(subject.name)[0] ?? '?').toLocaleUpperCase()}</span>
        <span className="drag-preview-text">
          <strong>
            <Name>{subject.name}</Name>
          </strong>
          <span>{t('channelSidebar.preview.voiceDrop')}</span>
        </span>
      </div>
    );
  }
  const isCategory = subject.item.kind === 'category';
  const label = isCategory
    ? 'channelSidebar.preview.moveCategory'
    : subject.channelType === 'voice'
      ? 'channelSidebar.preview.moveVoiceChannel'
      : 'channelSidebar.preview.moveTextChannel';
  return (
    <div className="drag-preview">
      <span className="drag-preview-glyph">
        {isCategory ? '≡' : subject.channelType === 'voice' ? '◉' : channelGlyph('text')}
      </span>
      <span className="drag-preview-text">
        <strong>
          <Name>{subject.name}</Name>
        </strong>
        <span>{t(label)}</span>
      </span>
    </div>
  );
}
