import { useEffect, useId, useState } from 'react';
import { directoryApi } from '../../core/api/directoryApi';
import { DIRECTORY_CATEGORIES, type DirectoryListing, type Server } from '../../core/api/types';
import { getErrorMessage } from '../../core/http/errorMessage';
import { formatLongDate, useTranslation } from '../../core/i18n';
import { toast } from '../../core/toasts/toastStore';
import { Field } from '../../ui/Field';
import { resubmitLockedUntil } from './directoryRules';
import './directory.css';

const DESCRIPTION_MAX = 300;
const DEFAULT_CATEGORY = 'topluluk';
// setTimeout cannot wait longer than this; a longer lock is checked again when it fires.
const LONGEST_TIMER_MS = 2 ** 31 - 1;

/** The server's application to the public directory: its state, and applying or withdrawing. */
export function DirectoryTab({ server }: { server: Server }) {
  const { t, locale } = useTranslation();
  const headingId = useId();
  const [loading, setLoading] = useState(true);
  const [busy, setBusy] = useState(false);
  const [listing, setListing] = useState<DirectoryListing | null>(null);
  const [category, setCategory] = useState<string>(DEFAULT_CATEGORY);
  const [description, setDescription] = useState('');
  const [tags, setTags] = useState('');
  const lockedUntil = useResubmitLock(listing);

  useEffect(() => {
    let live = true;
    setLoading(true);
    directoryApi
      .getListing(server.id)
      .then((loaded) => {
        if (!live) return;
        setListing(loaded);
        if (loaded) {
          setCategory(loaded.category);
          setDescription(loaded.description);
          setTags(loaded.tags.join(', '));
        }
      })
      .catch((error: unknown) => {
        if (live) toast.error(getErrorMessage(error, 'directory.error.loadFailed'));
      })
      .finally(() => {
        if (live) setLoading(false);
      });
    return () => {
      live = false;
    };
  }, [server.id]);

  if (loading) return <p className="directory-tab-note">{t('common.loading')}</p>;

  const apply = async () => {
    setBusy(true);
    try {
      setListing(await directoryApi.submit(server.id, { category, description, tags }));
    } catch (error) {
      toast.error(getErrorMessage(error, 'directory.error.submitFailed'));
    } finally {
      setBusy(false);
    }
  };

  const withdraw = async () => {
    setBusy(true);
    try {
      await directoryApi.withdraw(server.id);
      setListing(null);
      setDescription('');
      setTags('');
    } catch (error) {
      toast.error(getErrorMessage(error, 'directory.error.withdrawFailed'));
    } finally {
      setBusy(false);
    }
  };

  return (
    <section className="directory-tab" aria-labelledby={headingId}>
      <header className="directory-tab-header">
        <h3 id={headingId}>{t('directory.tabTitle')}</h3>
        <p>{t('directory.description')}</p>
      </header>
      {listing && (
        <div className="directory-tab-status">
          <span className={`directory-status is-${listing.status.toLowerCase()}`}>
            {t(`directory.status.${listing.status}`)}
          </span>
          {listing.reviewNote && <p>{t('directory.reviewNote', { note: listing.reviewNote })}</p>}
          {lockedUntil && <p>{t('directory.canResubmitAt', { date: formatLongDate(lockedUntil, locale) })}</p>}
        </div>
      )}
      <form
        className="directory-tab-form"
        onSubmit={(event) => {
          event.preventDefault();
          void apply();
        }}
      >
        <Field label={t('directory.categoryLabel')}>
          {(control) => (
            <select
              {...control}
              className="field-input"
              value={category}
              onChange={(event) => setCategory(event.target.value)}
            >
              {DIRECTORY_CATEGORIES.map((key) => (
                <option key={key} value={key}>
                  {t(`discover.category.${key}`)}
                </option>
              ))}
            </select>
          )}
        </Field>
        <Field label={t('directory.descriptionLabel')} counter={`${description.length}/${DESCRIPTION_MAX}`}>
          {(control) => (
            <textarea
              {...control}
              className="field-input"
              rows={3}
              maxLength={DESCRIPTION_MAX}
              value={description}
              placeholder={t('directory.descriptionPlaceholder')}
              onChange={(event) => setDescription(event.target.value)}
            />
          )}
        </Field>
        <Field label={t('directory.tagsLabel')}>
          {(control) => (
            <input
              {...control}
              className="field-input"
              value={tags}
              onChange={(event) => setTags(event.target.value)}
            />
          )}
        </Field>
        <div className="modal-actions">
          {listing && (
            <button type="button" className="button button-ghost" disabled={busy} onClick={() => void withdraw()}>
              {t('directory.withdraw')}
            </button>
          )}
          <button
            type="submit"
            className="button button-primary"
            disabled={busy || !description.trim() || lockedUntil !== null}
          >
            {t(listing ? 'directory.resubmit' : 'directory.submit')}
          </button>
        </div>
      </form>
    </section>
  );
}

/** The lock's end while it lies ahead; the view renders again when it passes. */
function useResubmitLock(listing: DirectoryListing | null): Date | null {
  const [now, setNow] = useState(() => Date.now());
  const lockedUntil = resubmitLockedUntil(listing, now);
  const until = lockedUntil?.getTime() ?? null;
  useEffect(() => {
    if (until === null) return undefined;
    const timer = setTimeout(() => setNow(Date.now()), Math.min(until - Date.now(), LONGEST_TIMER_MS));
    return () => clearTimeout(timer);
  }, [until, now]);
  return lockedUntil;
}
