import type { Channel, Thread } from '../../../core/api/types';
import { useTranslation } from '../../../core/i18n';
import { IconButton } from '../../../ui/IconButton';
import { PinIcon, SpeechBubbleIcon } from '../../../ui/icons';
import { useTimelineHooks } from '../timelineHooks';
import { Name } from '../../../ui/Name';

interface ChannelHeaderProps {
  channel: Channel;
  focusText: string | null;
  memberCount: number | null;
  threads: readonly Thread[];
  threadsOpen: boolean;
  onToggleThreads(): void;
  searchText: string;
  onSearchText(text: string): void;
}

export function ChannelHeader({
  channel,
  focusText,
  memberCount,
  threads,
  threadsOpen,
  onToggleThreads,
  searchText,
  onSearchText,
}: ChannelHeaderProps) {
  const { t } = useTranslation();
  const hooks = useTimelineHooks();
  const topic = channel.topic?.trim() || focusText;
  return (
    <header className="timeline-header">
      <div className="timeline-header-title">
        <span className="timeline-header-hash" aria-hidden="true">
          #
        </span>
        <h1 className="timeline-header-name">
          <Name>{channel.name}</Name>
        </h1>
        {topic && (
          <>
            <span className="timeline-header-divider" aria-hidden="true" />
            <p className="timeline-header-topic ellipsis" title={topic}>
              {topic}
            </p>
          </>
        )}
      </div>
      <div className="timeline-header-tools">
        {hooks.openSearch && (
          <div className="channel-search">
            <input
              type="search"
              className="channel-search-field"
              placeholder={t('chat.search.placeholder')}
              aria-label={t('chat.search.placeholder')}
              value={searchText}
              onChange={(e) => {
                onSearchText(e.target.value);
                if (e.target.value.trim()) hooks.openSearch?.(channel.id, e.target.value);
              }}
            />
            {searchText && (
              <IconButton
                className="timeline-icon-button"
                label={t('chat.search.clear')}
                onClick={() => onSearchText('')}
              >
                ×
              </IconButton>
            )}
          </div>
        )}
        <IconButton
          className={`timeline-header-button${threadsOpen ? ' is-active' : ''}`}
          label={t('threads.listTitle')}
          aria-pressed={threadsOpen}
          onClick={onToggleThreads}
        >
          <SpeechBubbleIcon size={18} />
          <span className="timeline-header-button-count">{threads.length}</span>
        </IconButton>
        {hooks.togglePins && (
          <IconButton
            className="timeline-header-button"
            label={t('chat.pins.title')}
            onClick={() => hooks.togglePins?.(channel.id)}
          >
            <PinIcon size={18} />
          </IconButton>
        )}
        {memberCount !== null && (
          <span className="timeline-header-chip">{t('timeline.header.members', { count: memberCount })}</span>
        )}
      </div>
    </header>
  );
}

export function ThreadStrip({ threads }: { threads: readonly Thread[] }) {
  const { t } = useTranslation();
  const hooks = useTimelineHooks();
  return (
    <div className="thread-strip">
      {threads.length === 0 ? (
        <p className="thread-strip-empty">{t('threads.empty')}</p>
      ) : (
        threads.map((thread) => (
          <button
            key={thread.id}
            type="button"
            className="thread-chip"
            onClick={() => hooks.openThread?.(thread.id)}
            disabled={!hooks.openThread}
          >
            <span className="thread-chip-name">
              <Name>{thread.name}</Name>
            </span>
            <span className="thread-chip-count">{t('timeline.threads.messages', { count: thread.messageCount })}</span>
          </button>
        ))
      )}
    </div>
  );
}
