import { useState, type FormEvent, type InputHTMLAttributes } from 'react';
import { useTranslation } from '../../core/i18n';
import { AgreementList } from './AgreementList';
import { APP_VERSION } from '../../core/appVersion';
import { sessionEndedByService } from '../../core/session/sessionEndNotice';
import { Field } from '../../ui/Field';
import { requiredDocuments, type AuthField } from './authFormModel';
import {
  DISPLAY_NAME_MAX_LENGTH,
  PASSWORD_MIN_LENGTH,
  USERNAME_MAX_LENGTH,
  USERNAME_MIN_LENGTH,
  USERNAME_PATTERN_SOURCE,
} from './fieldRules';
import { HeroPanel } from './HeroPanel';
import { LegalDocumentDialog } from './LegalDocumentDialog';
import { useAuthForm } from './useAuthForm';
import './loginScreen.css';

/** Sign-in and registration, beside the product panel. */
export function LoginScreen() {
  const { t } = useTranslation();
  const form = useAuthForm();
  // Read once: the note stays until the next sign-in, whatever this screen does.
  const [sessionEnded] = useState(sessionEndedByService);
  const { state } = form;
  const registering = state.mode === 'register';
  const documents = requiredDocuments(state.legalDocuments);
  const openDocument = documents.find((document) => document.slug === state.openDocumentSlug) ?? null;

  const onSubmit = (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    void form.submit();
  };

  /** One input of the form, found by the id "login-<name>". */
  const field = (name: AuthField, label: string, input: InputHTMLAttributes<HTMLInputElement>, hint?: string) => (
    <Field id={`login-${name}`} className="login-field" label={label} hint={hint}>
      {(control) => (
        <input
          {...control}
          {...input}
          name={name}
          value={state[name]}
          disabled={state.submitting}
          onChange={(event) => form.setField(name, event.target.value)}
        />
      )}
    </Field>
  );

  return (
    <div className="login-screen">
      <HeroPanel />
      <section className="login-card" aria-labelledby="login-card-title">
        <span className="login-card-pill">{t(registering ? 'login.mode.register' : 'login.mode.welcomeBack')}</span>
        <h1 id="login-card-title" className="login-card-title">
          {t(registering ? 'login.title.register' : 'login.title.login')}
        </h1>
        <p className="login-card-subtitle">{t(registering ? 'login.subtitle.register' : 'login.subtitle.login')}</p>
        {sessionEnded && (
          <p className="login-session-ended" role="status">
            {t('errors.api.auth.refresh_token_invalid')}
          </p>
        )}

        <form
          className="login-form"
          data-mode={state.mode}
          onSubmit={onSubmit}
          aria-busy={state.submitting || undefined}
        >
          {registering ? (
            <>
              {field(
                'username',
                t('login.field.username'),
                {
                  type: 'text',
                  required: true,
                  minLength: USERNAME_MIN_LENGTH,
                  maxLength: USERNAME_MAX_LENGTH,
                  pattern: USERNAME_PATTERN_SOURCE,
                  title: t('login.usernameHint'),
                  autoComplete: 'username',
                  autoCapitalize: 'none',
                  spellCheck: false,
                  placeholder: t('login.placeholder.username'),
                },
                t('login.usernameHint'),
              )}
              {field('displayName', t('login.field.displayName'), {
                type: 'text',
                maxLength: DISPLAY_NAME_MAX_LENGTH,
                autoComplete: 'nickname',
                placeholder: t('login.placeholder.displayName'),
              })}
              {field('email', t('login.field.email'), {
                type: 'email',
                required: true,
                autoComplete: 'email',
                placeholder: t('login.placeholder.email'),
              })}
            </>
          ) : (
            field('identifier', t('login.field.identifier'), {
              type: 'text',
              required: true,
              autoComplete: 'username',
              autoCapitalize: 'none',
              spellCheck: false,
              placeholder: t('login.placeholder.identifier'),
            })
          )}
          {field('password', t('login.field.password'), {
            type: 'password',
            required: true,
            minLength: PASSWORD_MIN_LENGTH,
            autoComplete: registering ? 'new-password' : 'current-password',
            placeholder: t(registering ? 'login.placeholder.passwordRegister' : 'login.placeholder.passwordLogin'),
          })}

          {registering && (
            <AgreementList
              documents={documents}
              loading={state.legalLoading}
              error={state.agreementsError}
              acceptedVersions={state.acceptedVersions}
              disabled={state.submitting}
              onTick={form.tickAgreement}
              onOpen={form.openDocument}
            />
          )}

          {state.formError && (
            <p className="login-form-error" role="alert">
              {state.formError}
            </p>
          )}

          <button type="submit" name="submit" className="login-submit" disabled={state.submitting}>
            {state.submitting
              ? t('login.submit.loading')
              : t(registering ? 'login.submit.register' : 'login.submit.login')}
          </button>
        </form>

        <p className="login-switch">
          {t(registering ? 'login.switch.loginPrefix' : 'login.switch.registerPrefix')}
          <button
            type="button"
            className="login-switch-action"
            name="switchMode"
            onClick={form.switchMode}
            disabled={state.submitting}
          >
            {t(registering ? 'login.switch.loginAction' : 'login.switch.registerAction')}
          </button>
        </p>
        <p className="login-card-version">v{APP_VERSION}</p>
      </section>

      {openDocument && <LegalDocumentDialog document={openDocument} onClose={() => form.openDocument(null)} />}
    </div>
  );
}
