import type { LegalDocument } from '../../core/api/types';
import {
  agreementsProblem,
  authFormReducer,
  buildRegisterRequest,
  fieldProblem,
  initialAuthFormState,
  type AuthFormAction,
  type AuthFormState,
} from './authFormModel';
import { isValidUsername } from './fieldRules';

const doc = (slug: string, version: string, required = true): LegalDocument => ({
  slug,
  version,
  title: slug,
  summary: '',
  eyebrow: '',
  updatedAt: '2025-01-01',
  requiredForRegistration: required,
  sections: [],
});

const run = (...actions: AuthFormAction[]): AuthFormState => actions.reduce(authFormReducer, initialAuthFormState);
const type = (
  field: 'username' | 'displayName' | 'email' | 'identifier' | 'password',
  value: string,
): AuthFormAction => ({
  type: 'fieldChanged',
  field,
  value,
});

describe('username rule', () => {
  it.each([
    ['abc', true],
    ['a.b_c-9', true],
    ['user.name_01', true],
    ['x'.repeat(32), true],
    ['ab', false],
    ['x'.repeat(33), false],
    ['a..b', false],
    ['a._b', false],
    ['.abc', false],
    ['abc_', false],
    ['Abc', false],
    ['ab c', false],
    ['çağrı', false],
    ['a+b', false],
  ])('%j is valid: %s', (username, valid) => {
    expect(isValidUsername(username)).toBe(valid);
  });

  it('lower-cases the username as it is typed', () => {
    expect(run(type('username', 'Night.OWL')).username).toBe('night.owl');
  });
});

describe('mode switch', () => {
  it('clears the errors, the open agreement and the ticks, and carries the email into sign-in', () => {
    const state = run(
      { type: 'modeSwitched' },
      type('username', 'ada'),
      type('email', 'ada@example.com'),
      { type: 'legalLoadFailed', message: 'x' },
      { type: 'agreementTicked', slug: 'terms', version: '3', accepted: true },
      { type: 'documentOpened', slug: 'terms' },
      { type: 'submitFailed', message: 'y' },
      { type: 'modeSwitched' },
    );
    expect(state).toMatchObject({
      mode: 'login',
      identifier: 'ada@example.com',
      formError: null,
      agreementsError: null,
      openDocumentSlug: null,
      acceptedVersions: {},
    });
  });

  it('falls back to the username and keeps an identifier already typed', () => {
    expect(run({ type: 'modeSwitched' }, type('username', 'ada'), { type: 'modeSwitched' }).identifier).toBe('ada');
    expect(
      run(type('identifier', 'me'), { type: 'modeSwitched' }, type('email', 'a@b.co'), { type: 'modeSwitched' })
        .identifier,
    ).toBe('me');
  });
});

describe('registration checks', () => {
  const registering = (...actions: AuthFormAction[]) =>
    run(
      { type: 'modeSwitched' },
      type('username', 'ada'),
      type('email', 'ada@example.com'),
      type('password', 'correct horse'),
      ...actions,
    );

  it('asks to wait while the agreements load or when none is required', () => {
    expect(agreementsProblem(registering({ type: 'legalLoadStarted' }))).toBe('login.error.legalLoadingRetry');
    expect(agreementsProblem(registering({ type: 'legalLoaded', documents: [doc('news', '1', false)] }))).toBe(
      'login.error.legalLoadingRetry',
    );
  });

  it('needs every required agreement ticked at its current version', () => {
    const loaded: AuthFormAction = { type: 'legalLoaded', documents: [doc('terms', '3'), doc('privacy', '2')] };
    const tick = (slug: string, version: string, accepted = true): AuthFormAction => ({
      type: 'agreementTicked',
      slug,
      version,
      accepted,
    });
    expect(agreementsProblem(registering(loaded, tick('terms', '3')))).toBe('login.error.legalAcceptanceRequired');
    expect(agreementsProblem(registering(loaded, tick('terms', '2'), tick('privacy', '2')))).toBe(
      'login.error.legalAcceptanceRequired',
    );
    expect(
      agreementsProblem(registering(loaded, tick('terms', '3'), tick('privacy', '2'), tick('privacy', '2', false))),
    ).toBe('login.error.legalAcceptanceRequired');
    expect(agreementsProblem(registering(loaded, tick('terms', '3'), tick('privacy', '2')))).toBeNull();
  });

  it.each([
    ['a username with two dots in a row', [type('username', 'a..b')], 'login.usernameHint'],
    ['a short password', [type('password', 'short')], 'login.error.passwordTooShort'],
    ['an address without a domain', [type('email', 'ada@')], 'login.error.emailInvalid'],
    ['a display name over 64 characters', [type('displayName', 'x'.repeat(65))], 'login.error.displayNameTooLong'],
    ['a missing email', [type('email', '')], 'login.error.required'],
    ['valid fields', [], null],
  ])('reports %s', (_name, actions, expected) => {
    expect(fieldProblem(registering(...(actions as AuthFormAction[])))).toBe(expected);
  });

  it('sends the trimmed display name, or none, and one record per required agreement', () => {
    const loaded: AuthFormAction = { type: 'legalLoaded', documents: [doc('terms', '3'), doc('news', '1', false)] };
    expect(buildRegisterRequest(registering(loaded, type('displayName', '  Ada L. ')))).toEqual({
      username: 'ada',
      displayName: 'Ada L.',
      email: 'ada@example.com',
      password: 'correct horse',
      acceptedLegalDocuments: [{ slug: 'terms', version: '3' }],
    });
    expect(buildRegisterRequest(registering(loaded, type('displayName', '   ')))).not.toHaveProperty('displayName');
  });
});
