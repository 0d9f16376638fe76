import { useEffect } from 'react';
import { useTranslation } from '../core/i18n';
import { useAuthStore } from '../core/session/authStore';
import { LoginScreen } from '../features/auth';
import { AppPage, ConnectionBanner } from '../features/layout';
import { QuickSwitcher, useQuickSwitcherShortcut } from '../features/quickSwitcher';
import { StartupUpdateScreen, useStartupUpdateGate } from '../features/updater';
import { useDocumentAppearance } from './appearance/useDocumentAppearance';
import { ExternalLinkDialog } from '../features/externalLink';
import { useAppStart } from './links/useAppLinks';
import { useGlobalSearchToggle } from './shortcuts/globalSearchShortcut';
import { DesktopTitleBar } from './titlebar/DesktopTitleBar';
import { ToastStack } from './toasts/ToastStack';
import { useTrayBridge } from './tray/useTrayBridge';
import './app.css';

/**
 * The app root: title bar on top, the stage below (the startup update screen while the gate is
 * closed, else the login screen or app page), overlays last.
 */
export function App() {
  useDocumentLanguage();
  useDocumentAppearance();
  useAppStart();
  useTrayBridge();
  const updateGate = useStartupUpdateGate();
  const isAuthenticated = useAuthStore((state) => state.isAuthenticated);
  const restored = useAuthStore((state) => state.restored);
  const [globalSearchOpen] = useGlobalSearchToggle(isAuthenticated);
  const [switcherOpen, setSwitcherOpen] = useQuickSwitcherShortcut(isAuthenticated);

  return (
    <div className="app-root" data-global-search={globalSearchOpen ? 'open' : 'closed'}>
      <DesktopTitleBar />
      <main className={isAuthenticated ? 'app-stage' : 'login-stage'}>
        {updateGate.state.phase !== 'idle' ? (
          <StartupUpdateScreen state={updateGate.state} onRetry={updateGate.retry} onSkip={updateGate.skip} />
        ) : !restored ? (
          <StagePlaceholder />
        ) : isAuthenticated ? (
          <AppPage />
        ) : (
          <LoginScreen />
        )}
        {isAuthenticated && updateGate.state.phase === 'idle' && <ConnectionBanner />}
      </main>
      {isAuthenticated && switcherOpen && <QuickSwitcher onClose={() => setSwitcherOpen(false)} />}
      <ExternalLinkDialog />
      <ToastStack />
    </div>
  );
}

/** Holds the stage while the stored session is read. */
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
