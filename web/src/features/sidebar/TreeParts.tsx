import { useDraggable, useDroppable } from '@dnd-kit/core';
import type { KeyboardEvent, MouseEvent, ReactNode } from 'react';
import type { Category, Channel, Member } from '../../core/api/types';
import { useTranslation } from '../../core/i18n';
import { isTextLike, isVoiceLike } from '../../core/community/channelRules';
import { useVoiceStore } from '../../voice/voiceStore';
import type { VoiceParticipant } from '../../voice/voiceTypes';
import { useSettingsStore } from '../../core/settings/settingsStore';
import { badgeText } from '../../ui/badges';
import { channelGlyph } from '../../ui/channelGlyph';
import { AREA_PRIORITY, ROW_PRIORITY, SLOT_PRIORITY, type DragSubject, type DropZone } from './dragModel';
import type { InsertTarget } from './layoutMove';
import { Name } from '../../ui/Name';

const targetKey = (target: InsertTarget) => `${target.categoryId ?? 'top'}:${target.index}`;

/** A thin place between rows where a dragged item can land; a right click creates there. */
export function DropSlot({
  target,
  active,
  onContextMenu,
}: {
  target: InsertTarget;
  active: boolean;
  onContextMenu?: (event: MouseEvent) => void;
}) {
  const zone: DropZone = { priority: SLOT_PRIORITY, target, voiceChannelId: null };
  const { setNodeRef, isOver } = useDroppable({ id: `slot:${targetKey(target)}`, data: zone });
  const classes = ['drop-slot', active ? 'is-live' : '', isOver && active ? 'is-over' : ''].filter(Boolean).join(' ');
  return (
    <div
      ref={setNodeRef}
      className={classes}
      data-slot={targetKey(target)}
      onContextMenu={onContextMenu}
      aria-hidden="true"
    />
  );
}

export interface ChannelRowProps {
  channel: Channel;
  /** Its own place: a dragged item dropped on the row goes before it. */
  place: InsertTarget;
  active: boolean;
  unread: boolean;
  mentions: number;
  occupants: readonly VoiceParticipant[];
  connected: boolean;
  canDrag: boolean;
  /** A voice room that the dragged occupant may be moved into. */
  occupantDropTarget: boolean;
  onSelect: (channel: Channel) => void;
  onContextMenu: (event: MouseEvent, channel: Channel) => void;
  children?: ReactNode;
}

export function ChannelRow({
  channel,
  place,
  active,
  unread,
  mentions,
  occupants,
  connected,
  canDrag,
  occupantDropTarget,
  onSelect,
  onContextMenu,
  children,
}: ChannelRowProps) {
  const { t } = useTranslation();
  const subject: DragSubject = {
    kind: 'layout',
    item: { kind: 'channel', id: channel.id },
    name: channel.name,
    channelType: channel.type,
  };
  const drag = useDraggable({ id: `channel:${channel.id}`, data: subject, disabled: !canDrag });
  const zone: DropZone = {
    priority: ROW_PRIORITY,
    target: place,
    voiceChannelId: channel.type === 'voice' ? channel.id : null,
  };
  const drop = useDroppable({ id: `row:${channel.id}`, data: zone });
  const classes = [
    'channel-row',
    active ? 'is-active' : '',
    connected ? 'is-connected' : '',
    unread ? 'is-unread' : '',
    drag.isDragging ? 'is-dragging' : '',
    drop.isOver && occupantDropTarget ? 'is-voice-target' : '',
  ]
    .filter(Boolean)
    .join(' ');

  return (
    <li className="channel-item" ref={drop.setNodeRef}>
      <button
        ref={drag.setNodeRef}
        type="button"
        className={classes}
        data-channel-id={channel.id}
        data-channel-name={channel.name}
        aria-current={active ? 'page' : undefined}
        onClick={() => onSelect(channel)}
        onContextMenu={(event) => onContextMenu(event, channel)}
        {...drag.listeners}
        {...drag.attributes}
        // Without reorder rights the drag is off, yet the row still opens its channel.
        aria-disabled={undefined}
      >
        <span className="channel-row-glyph" aria-hidden="true">
          {channelGlyph(channel.type)}
        </span>
        <span className="channel-row-name ellipsis">
          <Name>{channel.name}</Name>
        </span>
        {isVoiceLike(channel.type) && occupants.length > 0 && (
          <span className="channel-row-count">{occupants.length}</span>
        )}
        {connected && !active && <span className="channel-row-connected">{t('channelSidebar.voice.connected')}</span>}
        {isTextLike(channel.type) && mentions > 0 && <span className="channel-row-badge">{badgeText(mentions)}</span>}
      </button>
      {children}
    </li>
  );
}

export interface CategoryBlockProps {
  category: Category;
  collapsed: boolean;
  childCount: number;
  canDrag: boolean;
  onToggle: () => void;
  onContextMenu: (event: MouseEvent, category: Category) => void;
  children: ReactNode;
}

export function CategoryBlock({
  category,
  collapsed,
  childCount,
  canDrag,
  onToggle,
  onContextMenu,
  children,
}: CategoryBlockProps) {
  const subject: DragSubject = {
    kind: 'layout',
    item: { kind: 'category', id: category.id },
    name: category.name,
    channelType: null,
  };
  const drag = useDraggable({ id: `category:${category.id}`, data: subject, disabled: !canDrag });
  // The whole block takes drops for the end of the category.
  const zone: DropZone = {
    priority: AREA_PRIORITY,
    target: { categoryId: category.id, index: childCount },
    voiceChannelId: null,
  };
  const drop = useDroppable({ id: `area:${category.id}`, data: zone });
  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      onToggle();
    }
  };
  return (
    <li
      ref={drop.setNodeRef}
      className={drag.isDragging ? 'category-block is-dragging' : 'category-block'}
      data-category-id={category.id}
    >
      <div
        ref={drag.setNodeRef}
        className="category-row"
        aria-expanded={!collapsed}
        onClick={onToggle}
        onContextMenu={(event) => onContextMenu(event, category)}
        {...drag.listeners}
        {...drag.attributes}
        onKeyDown={onKeyDown}
      >
        <span className={collapsed ? 'category-caret is-collapsed' : 'category-caret'} aria-hidden="true">
          ▾
        </span>
        <span className="category-name ellipsis">
          <Name>{category.name}</Name>
        </span>
      </div>
      {children}
    </li>
  );
}

export interface OccupantListProps {
  channel: Channel;
  occupants: readonly VoiceParticipant[];
  members: readonly Member[];
  serverId: string;
  ownUserId: string | null;
  inThisRoom: boolean;
  movable: (userId: string) => boolean;
  onOpen: (event: MouseEvent | KeyboardEvent, userId: string) => void;
  onContextMenu: (event: MouseEvent, userId: string) => void;
}

/** The people in a voice or stage channel, under its row. */
export function OccupantList({
  channel,
  occupants,
  members,
  serverId,
  ownUserId,
  inThisRoom,
  movable,
  onOpen,
  onContextMenu,
}: OccupantListProps) {
  return (
    <ul className="voice-occupants" role="list">
      {occupants.map((occupant) => (
        <Occupant
          key={occupant.userId}
          channel={channel}
          occupant={occupant}
          member={members.find((m) => m.userId === occupant.userId) ?? null}
          serverId={serverId}
          isSelf={occupant.userId === ownUserId}
          inThisRoom={inThisRoom}
          movable={movable(occupant.userId)}
          onOpen={onOpen}
          onContextMenu={onContextMenu}
        />
      ))}
    </ul>
  );
}

function Occupant({
  channel,
  occupant,
  member,
  serverId,
  isSelf,
  inThisRoom,
  movable,
  onOpen,
  onContextMenu,
}: {
  channel: Channel;
  occupant: VoiceParticipant;
  member: Member | null;
  serverId: string;
  isSelf: boolean;
  inThisRoom: boolean;
  movable: boolean;
  onOpen: OccupantListProps['onOpen'];
  onContextMenu: OccupantListProps['onContextMenu'];
}) {
  const { t } = useTranslation();
  const name = member?.nickname || occupant.displayName || member?.displayName || '?';
  const subject: DragSubject = { kind: 'occupant', userId: occupant.userId, name, fromChannelId: channel.id };
  const drag = useDraggable({ id: `occupant:${channel.id}:${occupant.userId}`, data: subject, disabled: !movable });
  const locallyMuted = useSettingsStore((s) => (s.localMutedUsersByServer[serverId] ?? []).includes(occupant.userId));
  const deafened = useVoiceStore((s) => s.isDeafened);
  const viewed = useVoiceStore((s) => s.activeScreenShareUserId === occupant.userId);
  const setActiveScreenShare = useVoiceStore((s) => s.setActiveScreenShare);
  const avatar = occupant.avatarUrl || member?.avatarUrl || null;
  const speaking = inThisRoom && occupant.isSpeaking && !occupant.isMuted && !locallyMuted;
  const open = (event: MouseEvent | KeyboardEvent) => member && onOpen(event, occupant.userId);

  return (
    <li
      ref={drag.setNodeRef}
      className={drag.isDragging ? 'voice-occupant is-dragging' : 'voice-occupant'}
      data-user-id={occupant.userId}
      title={movable ? t('channelSidebar.voice.dragToMove') : undefined}
      onClick={open}
      onKeyDown={(event) => {
        if (event.key === 'Enter' || event.key === ' ') {
          event.preventDefault();
          open(event);
        }
      }}
      onContextMenu={(event) => {
        event.preventDefault();
        if (member) onContextMenu(event, occupant.userId);
      }}
      {...drag.listeners}
      {...drag.attributes}
    >
      <span className={speaking ? 'occupant-avatar is-speaking' : 'occupant-avatar'}>
        {avatar ? (
          <img src={avatar} alt="" />
        ) : (
          <span aria-hidden="true">{(Array.from(name)[0] ?? '?').toLocaleUpperCase()}</span>
        )}
      </span>
      <span className={speaking ? 'occupant-name ellipsis is-speaking' : 'occupant-name ellipsis'}>
        <Name>{name}</Name>
      </span>
      {member?.isBot && <span className="bot-badge">{t('common.botBadge')}</span>}
      {inThisRoom && occupant.isScreenSharing && (
        <button
          type="button"
          className="occupant-live"
          title={t(viewed ? 'channelSidebar.voice.streamClose' : 'channelSidebar.voice.streamOpen')}
          onClick={(event) => {
            event.stopPropagation();
            setActiveScreenShare(viewed ? null : occupant.userId);
          }}
        >
          {t('channelSidebar.voice.liveBadge')}
        </button>
      )}
      {inThisRoom && (member?.isMuted || occupant.isMuted) && (
        <span
          className={member?.isMuted ? 'occupant-flag is-danger' : 'occupant-flag'}
          title={t(member?.isMuted ? 'channelSidebar.voice.serverMuted' : 'channelSidebar.voice.micOff')}
        >
          🎙
        </span>
      )}
      {inThisRoom && isSelf && deafened && (
        <span className="occupant-flag" title={t('channelSidebar.voice.selfDeafened')}>
          🎧
        </span>
      )}
      {inThisRoom && locallyMuted && (
        <span className="occupant-flag" title={t('channelSidebar.voice.localMutedTitle')}>
          🔇
        </span>
      )}
    </li>
  );
}
