import { useId, useState } from 'react';
import type { DirectoryEntry } from '../../core/api/types';
import { getErrorMessage } from '../../core/http/errorMessage';
import { useTranslation } from '../../core/i18n';
import { toast } from '../../core/toasts/toastStore';
import { Modal } from '../../ui/Modal';
import { ModalHeader } from '../../ui/ModalHeader';
import { joinListedServer } from './directoryJoin';
import { nameInitial } from './directoryRules';
import { useDirectorySearch } from './useDirectorySearch';
import './directory.css';
import { Name } from '../../ui/Name';

/** Browse the public directory by text and category and join a listed server. */
export function DiscoverModal({ onClose }: { onClose: () => void }) {
  const { t } = useTranslation();
  const titleId = useId();
  const [query, setQuery] = useState('');
  const [category, setCategory] = useState<string | null>(null);
  const [joiningId, setJoiningId] = useState<string | null>(null);
  const { entries, categories, loading } = useDirectorySearch(query, category);

  const join = async (entry: DirectoryEntry) => {
    if (!entry.joinInviteCode || joiningId) return;
    setJoiningId(entry.serverId);
    try {
      await joinListedServer(entry.joinInviteCode);
      onClose();
    } catch (error) {
      toast.error(getErrorMessage(error, 'discover.error.joinFailed'));
      setJoiningId(null);
    }
  };

  const chips: Array<string | null> = [null, ...categories];
  return (
    <Modal labelledBy={titleId} onDismiss={onClose} className="discover-modal">
      <ModalHeader
        titleId={titleId}
        kicker={t('discover.kicker')}
        title={t('discover.title')}
        description={t('discover.subtitle')}
      />
      <div className="discover-filters">
        <input
          type="search"
          className="field-input"
          value={query}
          placeholder={t('discover.searchPlaceholder')}
          aria-label={t('discover.searchPlaceholder')}
          onChange={(event) => setQuery(event.target.value)}
        />
        <div className="discover-categories">
          {chips.map((key) => (
            <button
              key={key ?? ''}
              type="button"
              className={category === key ? 'chip is-selected' : 'chip'}
              aria-pressed={category === key}
              onClick={() => setCategory(key)}
            >
              {t(`discover.category.${key ?? 'all'}`)}
            </button>
          ))}
        </div>
      </div>
      <div className="discover-results" aria-busy={loading || undefined}>
        {loading ? (
          <p className="discover-note">{t('common.loading')}</p>
        ) : entries.length === 0 ? (
          <p className="discover-note">{t('discover.empty')}</p>
        ) : (
          <ul className="discover-list">
            {entries.map((entry) => (
              <DirectoryCard
                key={entry.serverId}
                entry={entry}
                joinDisabled={joiningId !== null}
                onJoin={() => void join(entry)}
              />
            ))}
          </ul>
        )}
      </div>
      <div className="modal-actions">
        <button type="button" className="button button-ghost" onClick={onClose}>
          {t('common.close')}
        </button>
      </div>
    </Modal>
  );
}

function DirectoryCard({
  entry,
  joinDisabled,
  onJoin,
}: {
  entry: DirectoryEntry;
  joinDisabled: boolean;
  onJoin: () => void;
}) {
  const { t } = useTranslation();
  return (
    <li className="discover-card" data-server-id={entry.serverId}>
      {entry.iconUrl ? (
        <img className="discover-card-icon" src={entry.iconUrl} alt="" />
      ) : (
        <span className="discover-card-icon" aria-hidden="true">
          {nameInitial(entry.name)}
        </span>
      )}
      <div className="discover-card-body">
        <strong className="discover-card-name">
          <Name>{entry.name}</Name>
        </strong>
        {entry.description && <p className="discover-card-description">{entry.description}</p>}
        <span className="discover-card-meta">{t('discover.memberCount', { count: entry.memberCount })}</span>
        {entry.tags.length > 0 && (
          <span className="discover-card-tags">{entry.tags.map((tag) => `#${tag}`).join(' ')}</span>
        )}
      </div>
      <button
        type="button"
        className={entry.isMember ? 'button button-ghost' : 'button button-primary'}
        disabled={entry.isMember || !entry.joinInviteCode || joinDisabled}
        onClick={onJoin}
      >
        {t(entry.isMember ? 'discover.alreadyMember' : 'discover.join')}
      </button>
    </li>
  );
}
