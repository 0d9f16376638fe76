import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import './styles';
import { App } from './app/App';
import { bootstrap } from './app/bootstrap/bootstrap';
import { registerServerGroupJoin } from './app/navigation/serverGroups';
import { setPresencePreferenceSource } from './app/tray/presencePreferenceSource';
import {
  openNotificationsWhileSignedIn,
  raiseNativeNotification,
  startNotificationBootstrap,
} from './core/notifications';
import { exposeNavigationProbe } from './core/notifications/navigationProbe';
import { joinServer, runRealtimeWhileSignedIn } from './core/realtime';
import { installStoreLinks, presencePreferenceSource } from './core/stores/storeLinks';
import { installVoiceIntegration } from './voice/integration';
import { installVoiceSession } from './voice/voiceService';

// Stores that hub events and the tray write into, and what a notification click opens.
installStoreLinks({ offerNativeNotification: raiseNativeNotification });
setPresencePreferenceSource(presencePreferenceSource);
openNotificationsWhileSignedIn({ joinServer });
registerServerGroupJoin(joinServer);
exposeNavigationProbe();
// Voice: hub events, the sign-out leave, and leaves left over from an earlier session.
installVoiceSession();
installVoiceIntegration();
// The hub runs for as long as someone is signed in (it stops itself on sign-out).
runRealtimeWhileSignedIn();

bootstrap({
  startNotifications: startNotificationBootstrap,
  mount: () =>
    createRoot(document.getElementById('root')!).render(
      <StrictMode>
        <App />
      </StrictMode>,
    ),
});
