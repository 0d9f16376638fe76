import { useEffect, useId, useMemo, useRef, useState, type KeyboardEvent } from 'react';
import { useTranslation } from '../../core/i18n';
import { useOwnUserId } from '../../core/session/authStore';
import { useCommunityStore } from '../../core/community/communityStore';
import { sortConversations, useConversationStore } from '../../core/conversations/conversationStore';
import { useWorkspaceStore } from '../../core/workspace/workspaceStore';
import { Modal } from '../../ui/Modal';
import { channelGlyph } from '../../ui/channelGlyph';
import { buildSwitcherEntries, moveSelection, rankSwitcherEntries, type SwitcherEntry } from './switcherEntries';
import { Name } from '../../ui/Name';

/** Cmd/Ctrl+K toggles the switcher while signed in. */
export function useQuickSwitcherShortcut(enabled: boolean): [boolean, (open: boolean) => void] {
  const [open, setOpen] = useState(false);
  useEffect(() => {
    if (!enabled) {
      setOpen(false);
      return undefined;
    }
    const onKeyDown = (event: globalThis.KeyboardEvent) => {
      if ((event.ctrlKey || event.metaKey) && !event.shiftKey && !event.altKey && event.key.toLowerCase() === 'k') {
        event.preventDefault();
        setOpen((current) => !current);
      }
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, [enabled]);
  return [open, setOpen];
}

/** Changes the selection only: it joins no hub group and loads nothing. */
function openEntry(entry: SwitcherEntry): void {
  const workspace = useWorkspaceStore.getState();
  const community = useCommunityStore.getState();
  if (entry.kind === 'conversation') {
    workspace.setActiveWorkspace('friends');
    workspace.setSelectedConversationId(entry.conversationId);
    return;
  }
  workspace.setActiveWorkspace('server');
  community.setActiveServer(entry.serverId);
  if (entry.kind === 'channel') {
    if (entry.channel.type === 'text') community.setActiveTextChannel(entry.channel.id);
    community.setActiveChannel(entry.channel.id);
  }
}

export function QuickSwitcher({ onClose }: { onClose: () => void }) {
  const { t } = useTranslation();
  const titleId = useId();
  const listId = useId();
  const inputRef = useRef<HTMLInputElement>(null);
  const servers = useCommunityStore((s) => s.servers);
  const channels = useCommunityStore((s) => s.channels);
  const summaries = useConversationStore((s) => s.summaries);
  const ownUserId = useOwnUserId();
  const [query, setQuery] = useState('');
  const [selected, setSelected] = useState(0);

  const entries = useMemo(
    () =>
      buildSwitcherEntries(servers, channels, sortConversations(summaries), ownUserId, {
        untitled: t('quickSwitcher.unknown'),
        direct: t('quickSwitcher.directDmDetail'),
        group: (count) => t('quickSwitcher.groupDmDetail', { count }),
      }),
    [servers, channels, summaries, ownUserId, t],
  );
  const rows = useMemo(() => rankSwitcherEntries(entries, query), [entries, query]);
  const current = Math.min(selected, Math.max(rows.length - 1, 0));

  const choose = (entry: SwitcherEntry | undefined) => {
    if (!entry) return;
    openEntry(entry);
    onClose();
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      event.preventDefault();
      setSelected(moveSelection(current, event.key === 'ArrowDown' ? 1 : -1, rows.length));
    } else if (event.key === 'Enter') {
      event.preventDefault();
      choose(rows[current]);
    }
  };

  return (
    <Modal
      labelledBy={titleId}
      onDismiss={onClose}
      initialFocus={inputRef}
      className="quick-switcher"
      backdropClassName="quick-switcher-backdrop"
    >
      <h2 id={titleId} className="visually-hidden">
        {t('quickSwitcher.placeholder')}
      </h2>
      <input
        ref={inputRef}
        className="quick-switcher-input"
        role="combobox"
        aria-expanded="true"
        aria-controls={listId}
        aria-activedescendant={rows[current] ? `${listId}-${current}` : undefined}
        placeholder={t('quickSwitcher.placeholder')}
        value={query}
        onChange={(event) => {
          setQuery(event.target.value);
          setSelected(0);
        }}
        onKeyDown={onKeyDown}
      />
      <ul id={listId} className="quick-switcher-list" role="listbox" aria-label={t('quickSwitcher.placeholder')}>
        {rows.length === 0 && <li className="quick-switcher-empty">{t('quickSwitcher.empty')}</li>}
        {rows.map((entry, index) => (
          <li
            key={entry.key}
            id={`${listId}-${index}`}
            role="option"
            aria-selected={index === current}
            className={index === current ? 'quick-switcher-row is-selected' : 'quick-switcher-row'}
            data-kind={entry.kind}
            onMouseMove={() => index !== current && setSelected(index)}
            onMouseDown={(event) => event.preventDefault()}
            onClick={() => choose(entry)}
          >
            <span className="quick-switcher-icon" aria-hidden="true">
              {entry.kind === 'channel' ? channelGlyph(entry.channel.type) : entry.kind === 'server' ? '◆' : '@'}
            </span>
            <span className="quick-switcher-name ellipsis">
              <Name>{entry.name}</Name>
            </span>
            {entry.detail && <span className="quick-switcher-detail ellipsis">{entry.detail}</span>}
            <span className="quick-switcher-kind">{t(`quickSwitcher.kind.${entry.kind}`)}</span>
          </li>
        ))}
      </ul>
      <footer className="quick-switcher-footer">
        <span>
          <kbd>↑</kbd>
          <kbd>↓</kbd> {t('quickSwitcher.navigate')}
        </span>
        <span>
          <kbd>Enter</kbd> {t('quickSwitcher.open')}
        </span>
        <span>
          <kbd>Esc</kbd> {t('quickSwitcher.close')}
        </span>
      </footer>
    </Modal>
  );
}
