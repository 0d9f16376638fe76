import { useCallback, useEffect, useReducer, useRef } from 'react';
import { authApi } from '../../core/api/authApi';
import { legalApi } from '../../core/api/legalApi';
import { getErrorMessage } from '../../core/http/errorMessage';
import { t } from '../../core/i18n';
import { storeSession } from '../../core/session/authStore';
import {
  agreementsProblem,
  authFormReducer,
  buildRegisterRequest,
  fieldProblem,
  initialAuthFormState,
  type AuthField,
  type AuthFormState,
} from './authFormModel';

export interface AuthFormApi {
  state: AuthFormState;
  setField(field: AuthField, value: string): void;
  switchMode(): void;
  tickAgreement(slug: string, version: string, accepted: boolean): void;
  openDocument(slug: string | null): void;
  submit(): Promise<void>;
}

/** The sign-in and registration card's state, its agreements load and its submit. */
export function useAuthForm(): AuthFormApi {
  const [state, dispatch] = useReducer(authFormReducer, initialAuthFormState);
  const stateRef = useRef(state);
  stateRef.current = state;

  const needsAgreements = state.mode === 'register' && state.legalDocuments === null && !state.legalLoading;
  useEffect(() => {
    if (!needsAgreements) return;
    dispatch({ type: 'legalLoadStarted' });
    legalApi.getCatalog().then(
      (catalog) =>
        dispatch({ type: 'legalLoaded', documents: Array.isArray(catalog?.documents) ? catalog.documents : [] }),
      (error: unknown) =>
        dispatch({ type: 'legalLoadFailed', message: getErrorMessage(error, 'login.error.legalUnavailable') }),
    );
    // A failed load is tried again the next time register mode opens.
  }, [needsAgreements]);

  const submit = useCallback(async () => {
    const current = stateRef.current;
    if (current.submitting) return;
    dispatch({ type: 'submitStarted' });
    const problem = fieldProblem(current) ?? (current.mode === 'register' ? agreementsProblem(current) : null);
    if (problem) {
      dispatch({ type: 'submitFailed', message: t(problem) });
      return;
    }
    try {
      const session =
        current.mode === 'register'
          ? await authApi.register(buildRegisterRequest(current))
          : await authApi.login(current.identifier, current.password);
      storeSession(session);
      dispatch({ type: 'submitFinished' });
    } catch (error) {
      dispatch({ type: 'submitFailed', message: getErrorMessage(error, 'login.error.generic') });
    }
  }, []);

  return {
    state,
    setField: useCallback((field, value) => dispatch({ type: 'fieldChanged', field, value }), []),
    switchMode: useCallback(() => dispatch({ type: 'modeSwitched' }), []),
    tickAgreement: useCallback(
      (slug, version, accepted) => dispatch({ type: 'agreementTicked', slug, version, accepted }),
      [],
    ),
    openDocument: useCallback((slug) => dispatch({ type: 'documentOpened', slug }), []),
    submit,
  };
}
