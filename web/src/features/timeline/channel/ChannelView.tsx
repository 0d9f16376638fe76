import { useEffect, useMemo, useState } from 'react';
import { threadApi } from '../../../core/api/threadApi';
import type { Channel, Thread } from '../../../core/api/types';
import { getErrorMessage } from '../../../core/http/errorMessage';
import { useTranslation } from '../../../core/i18n';
import { joinChannel, leaveChannel } from '../../../core/realtime/connection';
import { useOwnUserId } from '../../../core/session/authStore';
import { useCommunityStore } from '../../../core/community/communityStore';
import { useThreadStore } from '../../../core/messages/threadStore';
import { toast } from '../../../core/toasts/toastStore';
import { addPendingFiles, Composer, TypingIndicator } from '../../composer';
import { MessageList } from '../list/MessageList';
import { useTimelineHooks } from '../timelineHooks';
import { ChannelHeader, ThreadStrip } from './ChannelHeader';
import { messageRights } from './channelRights';
import { useFileDrop } from './useFileDrop';
import '../timeline.css';

export interface ChannelViewProps {
  channel: Channel;
  /** Shown in the header when the channel has no topic. */
  focusText?: string | null;
  memberCount?: number | null;
}

const EMPTY_THREADS: readonly Thread[] = [];

/** The centre panel of a text or announcement channel: header, thread strip, messages, composer. */
export function ChannelView({ channel, focusText = null, memberCount = null }: ChannelViewProps) {
  const { t } = useTranslation();
  const hooks = useTimelineHooks();
  const userId = useOwnUserId();
  const server = useCommunityStore((s) => s.servers.find((x) => x.id === channel.serverId) ?? null);
  const threads = useThreadStore((s) => s.threadsByChannel[channel.id] ?? EMPTY_THREADS);
  const [threadsOpen, setThreadsOpen] = useState(false);
  const [searchText, setSearchText] = useState('');
  const rights = useMemo(() => messageRights(server, channel, userId), [server, channel, userId]);
  const attachFiles = hooks.attachFiles ?? addPendingFiles;
  const drop = useFileDrop((files) => attachFiles(channel.id, files));

  useEffect(() => {
    void joinChannel(channel.id).catch((error: unknown) =>
      console.warn('[messages] joining the channel group failed', error),
    );
    return () => void leaveChannel(channel.id).catch(() => undefined);
  }, [channel.id]);

  useEffect(() => {
    setThreadsOpen(false);
    setSearchText('');
    useThreadStore.getState().setActiveThread(null);
    let live = true;
    threadApi
      .list(channel.id, false, 25)
      .then(({ threads: list }) => live && useThreadStore.getState().setThreads(channel.id, list))
      .catch((error: unknown) => live && toast.error(getErrorMessage(error, 'timeline.threads.loadFailed')));
    return () => {
      live = false;
    };
  }, [channel.id]);

  return (
    <section className="channel-view" aria-label={`#${channel.name}`} {...drop.handlers}>
      <ChannelHeader
        channel={channel}
        focusText={focusText}
        memberCount={memberCount ?? server?.memberCount ?? null}
        threads={threads}
        threadsOpen={threadsOpen}
        onToggleThreads={() => setThreadsOpen((open) => !open)}
        searchText={searchText}
        onSearchText={setSearchText}
      />
      {threadsOpen && <ThreadStrip threads={threads} />}
      <MessageList
        channelId={channel.id}
        channelName={channel.name}
        serverId={channel.serverId ?? null}
        rights={rights}
      />
      <div className="channel-composer-slot">
        {hooks.renderComposer ? (
          hooks.renderComposer(channel.id)
        ) : (
          <>
            <TypingIndicator channelId={channel.id} />
            <Composer channelId={channel.id} channelName={channel.name} serverId={channel.serverId ?? null} />
          </>
        )}
      </div>
      {drop.active && (
        <div className="drop-overlay" aria-live="polite">
          <div className="drop-overlay-card">
            <strong>{t('chat.drop.title')}</strong>
            <span>{t('chat.drop.body')}</span>
          </div>
        </div>
      )}
    </section>
  );
}
