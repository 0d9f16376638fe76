import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import './styles';
import { App } from './app/App';
import { bootstrap } from './app/bootstrap/bootstrap';
import { startNotificationBootstrap } from './core/notifications/bootstrap';
import { runActivityWatcherWhileSignedIn } from './core/presence/autoAway';
import { addHubEvents } from './core/realtime/events';
import { runRealtimeWhileSignedIn } from './core/realtime/whileSignedIn';
import { exposeNavigationProbe } from './navigation/navigationProbe';
import { notificationOpener } from './navigation/notificationClicks';
import { serverLossEvents } from './navigation/serverLoss';
import { resetStoresOnSignOut } from './navigation/signOutResets';
import { exposeVoiceProbe } from './voice/voiceProbe';
import { installVoiceSession } from './voice/voiceSetup';

// The order matters where a session ends: the voice room is left before the hub stops, so the
// voice room subscribes first.
installVoiceSession();
runRealtimeWhileSignedIn();
addHubEvents(serverLossEvents);
resetStoresOnSignOut();
runActivityWatcherWhileSignedIn();
exposeNavigationProbe();
exposeVoiceProbe();

bootstrap({
  startNotifications: () => startNotificationBootstrap(notificationOpener),
  mount: () =>
    createRoot(document.getElementById('root')!).render(
      <StrictMode>
        <App />
      </StrictMode>,
    ),
});
