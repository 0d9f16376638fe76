import { useMemo } from 'react';
import type { Channel } from '../../../core/api/types';
import { useTranslation } from '../../../core/i18n';
import { useCommunityStore } from '../../../core/community/communityStore';
import { useWorkspaceStore } from '../../../core/workspace/workspaceStore';
import { anchorOf, useMemberPopoutStore } from '../../../core/workspace/memberPopoutStore';
import { useShallow } from '../../../core/store';
import { useVoiceStore } from '../../../voice/voiceStore';
import { channelGlyph } from '../../../ui/channelGlyph';
import { routeCenter, serverFocusTopic } from './centerRoute';
import { ChannelView, TimelineHooksProvider, type TimelineHooks } from '../../timeline';
import { openCreateServer } from '../featureSlots';
import { ConversationCenter } from '../../conversations';
import './emptyState.css';
import { Name } from '../../../ui/Name';

const NO_CHANNELS: readonly Channel[] = [];

/** The centre of the app page, chosen by the kind of the active channel. */
export function CenterPanel() {
  const { t } = useTranslation();
  const workspace = useWorkspaceStore((s) => s.activeWorkspace);
  const { activeServerId, activeChannelId, activeTextChannelId } = useCommunityStore(
    useShallow((s) => ({
      activeServerId: s.activeServerId,
      activeChannelId: s.activeChannelId,
      activeTextChannelId: s.activeTextChannelId,
    })),
  );
  const hasActiveServer = useCommunityStore((s) => s.servers.some((server) => server.id === s.activeServerId));
  const channels = useCommunityStore((s) =>
    s.activeServerId ? (s.channels[s.activeServerId] ?? NO_CHANNELS) : NO_CHANNELS,
  );
  const { viewedShareUserId, shareUserIds, voiceChannelId } = useVoiceStore(
    useShallow((s) => ({
      viewedShareUserId: s.activeScreenShareUserId,
      shareUserIds: s.screenShares.map((share) => share.userId).join('\n'),
      voiceChannelId: s.activeChannelId,
    })),
  );

  const route = routeCenter({
    workspace,
    hasActiveServer: hasActiveServer && activeServerId !== null,
    channels,
    activeChannelId,
    activeTextChannelId,
    viewedShareUserId,
    shareUserIds: shareUserIds ? shareUserIds.split('\n') : [],
    voiceChannelId,
  });

  switch (route.kind) {
    case 'conversations':
      return <ConversationCenter />;
    case 'no-server':
      return (
        <main className="center-panel center-hero" aria-label={t('layout.mainAria')}>
          <span className="center-hero-kicker">{t('empty.kicker')}</span>
          <button
            type="button"
            className="center-hero-mark"
            aria-label={t('empty.addServer')}
            onClick={openCreateServer}
          >
            +
          </button>
          <h1 className="center-hero-title">{t('empty.title')}</h1>
          <p className="center-hero-body">{t('empty.body')}</p>
        </main>
      );
    case 'waiting':
      return (
        <main className="center-panel center-hero" aria-label={t('layout.mainAria')}>
          <span className="center-hero-kicker">{t('app.page.channelContent.readyKicker')}</span>
          <h1 className="center-hero-title">{t('app.page.channelContent.waitingTitle')}</h1>
          <p className="center-hero-body">{t('app.page.channelContent.waitingBody')}</p>
          <div className="center-focus-card">
            <span className="center-focus-kicker">{t('app.page.channelContent.focusKicker')}</span>
            <strong>{t('app.page.channelContent.noActiveChannel')}</strong>
            <p>{serverFocusTopic(channels) ?? t('app.page.serverFocusDefault')}</p>
          </div>
        </main>
      );
    case 'screen-share':
      return <main className="center-panel" aria-label={t('layout.mainAria')} data-view="screen-share" />;
    case 'channel':
      return (
        <main
          className="center-panel"
          aria-label={t('layout.mainAria')}
          data-view={route.channel.type}
          data-channel-id={route.channel.id}
        >
          <ChannelTimeline channel={route.channel} />
        </main>
      );
    default:
      return <ChannelStage channel={route.channel} />;
  }
}

/**
 * The channel view with what the app offers its timeline: an author name or a mention opens the
 * member popout. Hooks for features the app does not have yet stay unset, so the timeline does not
 * offer those actions.
 */
function ChannelTimeline({ channel }: { channel: Channel }) {
  const serverId = channel.serverId ?? null;
  const hooks = useMemo<TimelineHooks>(
    () => ({
      openMemberPopout: (userId, anchor, source) => {
        if (serverId)
          useMemberPopoutStore.getState().openPopout({ serverId, userId, anchorRect: anchorOf(anchor), source });
      },
    }),
    [serverId],
  );
  return (
    <TimelineHooksProvider value={hooks}>
      <ChannelView channel={channel} />
    </TimelineHooksProvider>
  );
}

const KICKERS: Record<Channel['type'], string> = {
  text: 'layout.center.textKicker',
  announcement: 'layout.center.announcementKicker',
  voice: 'layout.center.voiceKicker',
  stage: 'layout.center.stageKicker',
  forum: 'layout.center.forumKicker',
};

/**
 * The channel's header and its opening surface. The timeline, voice room, stage and forum views
 * render inside this frame once they exist.
 */
function ChannelStage({ channel }: { channel: Channel }) {
  const { t } = useTranslation();
  const voiceLike = channel.type === 'voice' || channel.type === 'stage';
  const joinedHere = useVoiceStore((s) => s.activeScope === 'channel' && s.activeChannelId === channel.id);
  const listeningOnly = useVoiceStore((s) => s.microphoneUnavailable);
  const voiceBody = !joinedHere
    ? 'layout.center.voiceBody'
    : listeningOnly
      ? 'layout.center.voiceListeningBody'
      : 'layout.center.voiceJoinedBody';
  return (
    <main
      className="center-panel"
      aria-label={t('layout.mainAria')}
      data-view={channel.type}
      data-channel-id={channel.id}
    >
      <header className="channel-header">
        <span className="channel-header-glyph" aria-hidden="true">
          {channelGlyph(channel.type)}
        </span>
        <h1 className="channel-header-name">
          <Name>{channel.name}</Name>
        </h1>
        {channel.topic && <p className="channel-header-topic ellipsis">{channel.topic}</p>}
      </header>
      <section className="channel-stage">
        <div className="channel-welcome">
          <span className="channel-welcome-glyph" aria-hidden="true">
            {channelGlyph(channel.type)}
          </span>
          <span className="center-hero-kicker">{t(KICKERS[channel.type])}</span>
          <h2 className="channel-welcome-title">
            {voiceLike ? channel.name : t('layout.center.welcomeTitle', { name: channel.name })}
          </h2>
          <p className="channel-welcome-body">
            {voiceLike ? t(voiceBody) : channel.topic || t('layout.center.welcomeBody')}
          </p>
        </div>
      </section>
    </main>
  );
}
