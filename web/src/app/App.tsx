import { useEffect } from 'react';
import { useTranslation } from '../core/i18n';
import { useAuthStore } from '../core/session';
import { LoginScreen, SignedInPage } from '../features/auth';
import { ExternalLinkDialog } from './externalLink';
import { DesktopTitleBar } from './titlebar/DesktopTitleBar';
import { ToastStack } from './toasts/ToastStack';
import './app.css';

/** The app root: title bar on top, the stage below, overlays last. */
export function App() {
  useDocumentLanguage();
  const isAuthenticated = useAuthStore((state) => state.isAuthenticated);
  const restored = useAuthStore((state) => state.restored);
  useEffect(() => {
    void useAuthStore.getState().initFromStorage();
  }, []);
  return (
    <div className="app-root">
      <DesktopTitleBar />
      <main className={isAuthenticated ? 'app-stage' : 'login-stage'}>
        {!restored ? <StagePlaceholder /> : isAuthenticated ? <SignedInPage /> : <LoginScreen />}
      </main>
      <ExternalLinkDialog />
      <ToastStack />
    </div>
  );
}

/** Holds the stage until the sign-in screen and the app page are mounted here. */
function StagePlaceholder() {
  const { t } = useTranslation();
  return (
    <section className="stage-placeholder" aria-busy="true">
      <span className="stage-placeholder-mark" aria-hidden="true">
        <span className="desktop-titlebar-mark-core" />
        <span className="desktop-titlebar-mark-orbit desktop-titlebar-mark-orbit-a decorative-motion" />
        <span className="desktop-titlebar-mark-orbit desktop-titlebar-mark-orbit-b" />
      </span>
      <h1 className="stage-placeholder-title">Korvath</h1>
      <p className="stage-placeholder-status">{t('common.loading')}</p>
    </section>
  );
}

/** Keeps the document's language in step with the interface (screen readers, hyphenation). */
function useDocumentLanguage() {
  const { locale } = useTranslation();
  useEffect(() => {
    document.documentElement.lang = locale;
  }, [locale]);
}
