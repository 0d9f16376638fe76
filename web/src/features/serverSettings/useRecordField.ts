import { useCallback, useState } from 'react';

/**
 * A form field's draft that starts from a value of the record and starts over only when that
 * value itself changes (a save, a realtime update): a change to another field of the record
 * leaves what the user typed here alone.
 */
export function useRecordField<T>(value: T): [T, (draft: T) => void] {
  const [state, setState] = useState({ source: value, draft: value });
  const setDraft = useCallback((draft: T) => setState((s) => ({ ...s, draft })), []);
  if (!Object.is(state.source, value)) {
    setState({ source: value, draft: value });
    return [value, setDraft];
  }
  return [state.draft, setDraft];
}
