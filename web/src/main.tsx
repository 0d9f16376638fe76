import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import './styles';
import { App } from './app/App';
import { bootstrap } from './app/bootstrap/bootstrap';
import { registerServerGroupJoin } from './app/navigation/serverGroups';
import { setPresencePreferenceSource } from './app/tray/presencePreferenceSource';
import { openNotificationsWhileSignedIn } from './navigation/notificationClicks';
import { raiseNativeNotification } from './core/notifications/nativeNotification';
import { startNotificationBootstrap } from './core/notifications/bootstrap';
import { exposeNavigationProbe } from './navigation/navigationProbe';
import { joinServer } from './core/realtime/connection';
import { runRealtimeWhileSignedIn } from './core/realtime/whileSignedIn';
import { installStoreLinks, presencePreferenceSource } from './core/stores/storeLinks';
import { installVoiceResumeLink } from './voice/integration/voiceResumeLink';
import { exposeVoiceProbe } from './voice/integration/voiceProbe';
import { installVoiceSession } from './voice/voiceService';

// Stores that hub events and the tray write into, and what a notification click opens.
installStoreLinks({ offerNativeNotification: raiseNativeNotification });
setPresencePreferenceSource(presencePreferenceSource);
openNotificationsWhileSignedIn({ joinServer });
registerServerGroupJoin(joinServer);
exposeNavigationProbe();
// Voice: hub events, the sign-out leave, and leaves left over from an earlier session.
installVoiceSession();
installVoiceResumeLink();
exposeVoiceProbe();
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
