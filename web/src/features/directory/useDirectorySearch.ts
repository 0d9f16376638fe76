import { useEffect, useState } from 'react';
import { directoryApi } from '../../core/api/directoryApi';
import type { DirectoryEntry } from '../../core/api/types';
import { getErrorMessage } from '../../core/http/errorMessage';
import { toast } from '../../core/toasts/toastStore';

export const SEARCH_DELAY_MS = 300;

export interface DirectorySearch {
  entries: DirectoryEntry[];
  /** The category keys the last answer listed. */
  categories: string[];
  loading: boolean;
}

/**
 * The directory entries for a search text and a category (null for all). Every change waits
 * 300 ms for the next one (the first request too); an answer that comes back after a newer
 * change is dropped.
 */
export function useDirectorySearch(query: string, category: string | null): DirectorySearch {
  const [result, setResult] = useState<Omit<DirectorySearch, 'loading'>>({ entries: [], categories: [] });
  // Loading from the opening on, so the wait for the first answer does not read as "no servers".
  const [loading, setLoading] = useState(true);

  useEffect(() => {
    let current = true;
    const timer = setTimeout(() => {
      setLoading(true);
      const q = query.trim();
      directoryApi
        .browse({ category, q: q || null })
        .then((answer) => {
          if (current) setResult({ entries: answer.entries, categories: answer.categories });
        })
        .catch((error: unknown) => {
          if (current) toast.error(getErrorMessage(error, 'discover.error.loadFailed'));
        })
        .finally(() => {
          if (current) setLoading(false);
        });
    }, SEARCH_DELAY_MS);
    return () => {
      current = false;
      clearTimeout(timer);
    };
  }, [query, category]);

  return { ...result, loading };
}
