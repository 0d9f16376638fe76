/**
 * The state of the sign-in and registration card and every change it goes through, as a reducer
 * so the rules can be tested without a screen.
 */
import type { AcceptedLegalDocument, LegalDocument, RegisterRequest } from '../../core/api/types';
import {
  DISPLAY_NAME_MAX_LENGTH,
  PASSWORD_MIN_LENGTH,
  isValidEmail,
  isValidUsername,
  normaliseUsernameInput,
} from './fieldRules';

export type AuthMode = 'login' | 'register';
export type AuthField = 'username' | 'displayName' | 'email' | 'identifier' | 'password';

export interface AuthFormState {
  mode: AuthMode;
  username: string;
  displayName: string;
  email: string;
  identifier: string;
  password: string;
  /** Text of the last failed submit. */
  formError: string | null;
  /** Text of a failed agreements load. */
  agreementsError: string | null;
  /** The loaded agreements catalogue; null until it has loaded. */
  legalDocuments: LegalDocument[] | null;
  legalLoading: boolean;
  /** The version ticked for each agreement, by slug. */
  acceptedVersions: Record<string, string>;
  /** Slug of the agreement whose full text is open. */
  openDocumentSlug: string | null;
  submitting: boolean;
}

export type AuthFormAction =
  | { type: 'fieldChanged'; field: AuthField; value: string }
  | { type: 'modeSwitched' }
  | { type: 'legalLoadStarted' }
  | { type: 'legalLoaded'; documents: LegalDocument[] }
  | { type: 'legalLoadFailed'; message: string }
  | { type: 'agreementTicked'; slug: string; version: string; accepted: boolean }
  | { type: 'documentOpened'; slug: string | null }
  | { type: 'submitStarted' }
  | { type: 'submitFailed'; message: string }
  | { type: 'submitFinished' };

export const initialAuthFormState: AuthFormState = {
  mode: 'login',
  username: '',
  displayName: '',
  email: '',
  identifier: '',
  password: '',
  formError: null,
  agreementsError: null,
  legalDocuments: null,
  legalLoading: false,
  acceptedVersions: {},
  openDocumentSlug: null,
  submitting: false,
};

export function authFormReducer(state: AuthFormState, action: AuthFormAction): AuthFormState {
  switch (action.type) {
    case 'fieldChanged': {
      const value = action.field === 'username' ? normaliseUsernameInput(action.value) : action.value;
      return { ...state, [action.field]: value };
    }
    case 'modeSwitched': {
      const mode: AuthMode = state.mode === 'login' ? 'register' : 'login';
      // What was typed while registering is the natural identifier for signing in.
      const identifier = mode === 'login' && state.identifier === '' ? state.email || state.username : state.identifier;
      return {
        ...state,
        mode,
        identifier,
        formError: null,
        agreementsError: null,
        openDocumentSlug: null,
        acceptedVersions: {},
      };
    }
    case 'legalLoadStarted':
      return { ...state, legalLoading: true, agreementsError: null };
    case 'legalLoaded':
      return { ...state, legalLoading: false, legalDocuments: action.documents };
    case 'legalLoadFailed':
      return { ...state, legalLoading: false, agreementsError: action.message };
    case 'agreementTicked': {
      const acceptedVersions = { ...state.acceptedVersions };
      if (action.accepted) acceptedVersions[action.slug] = action.version;
      else delete acceptedVersions[action.slug];
      return { ...state, acceptedVersions };
    }
    case 'documentOpened':
      return { ...state, openDocumentSlug: action.slug };
    case 'submitStarted':
      return { ...state, submitting: true, formError: null };
    case 'submitFailed':
      return { ...state, submitting: false, formError: action.message };
    case 'submitFinished':
      return { ...state, submitting: false };
  }
}

/** The agreements a registration must accept. */
export function requiredDocuments(documents: LegalDocument[] | null): LegalDocument[] {
  return (documents ?? []).filter((document) => document.requiredForRegistration === true);
}

/** Why a registration cannot go ahead on the agreements, as a text key, or null. */
export function agreementsProblem(state: AuthFormState): string | null {
  const required = requiredDocuments(state.legalDocuments);
  if (state.legalLoading || required.length === 0) return 'login.error.legalLoadingRetry';
  const allAccepted = required.every((document) => state.acceptedVersions[document.slug] === document.version);
  return allAccepted ? null : 'login.error.legalAcceptanceRequired';
}

/**
 * A field the browser's own checks would have stopped, as a text key, or null. The inputs carry
 * the same rules as attributes; this catches values the browser did not check (filled in by script).
 */
export function fieldProblem(state: AuthFormState): string | null {
  if (state.mode === 'login') {
    if (state.identifier === '' || state.password === '') return 'login.error.required';
  } else {
    if (state.username === '' || state.email === '' || state.password === '') return 'login.error.required';
    if (!isValidUsername(state.username)) return 'login.usernameHint';
    if (state.displayName.length > DISPLAY_NAME_MAX_LENGTH) return 'login.error.displayNameTooLong';
    if (!isValidEmail(state.email)) return 'login.error.emailInvalid';
  }
  if (state.password.length < PASSWORD_MIN_LENGTH) return 'login.error.passwordTooShort';
  return null;
}

export function buildRegisterRequest(state: AuthFormState): RegisterRequest {
  const acceptedLegalDocuments: AcceptedLegalDocument[] = requiredDocuments(state.legalDocuments).map((document) => ({
    slug: document.slug,
    version: document.version,
  }));
  const displayName = state.displayName.trim();
  return {
    username: state.username,
    ...(displayName !== '' ? { displayName } : {}),
    email: state.email,
    password: state.password,
    acceptedLegalDocuments,
  };
}
