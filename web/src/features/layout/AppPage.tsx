import { useEffect, useState } from 'react';
import { useTranslation } from '../../core/i18n';
import { stopSignalR } from '../../core/realtime/connection';
import { selectActiveServer, useCommunityStore } from '../../core/community/communityStore';
import { useNotificationStore } from '../../core/notifications/notificationStore';
import { useWorkspaceStore } from '../../core/workspace/workspaceStore';
import { ChannelSidebar } from '../sidebar';
import { ConversationInbox, ConversationPanel, HomeDialogs, useConversationAutoSelection } from '../conversations';
import { loadInvitableMemberLists } from '../../navigation/socialNavigation';
import { CenterPanel } from './center/CenterPanel';
import { MembersPanel, PanelPlaceholder } from '../members';
import { MemberPopout } from '../memberPopout';
import { ServerRail } from './rail/ServerRail';
import { LoadingScreen } from './shell/LoadingScreen';
import { UserDock } from './shell/UserDock';
import { FeatureSlotHost } from './FeatureSlotHost';
import { closeFeatureSlot, openServerSettings, useFeatureOpeners } from './featureSlots';
import { runAppStartup } from '../../navigation/appStartup';
import './layout.css';

/** The signed-in screen: server rail, side column with the user dock, centre and right panel. */
export function AppPage() {
  const [loading, setLoading] = useState(true);

  useEffect(() => {
    let live = true;
    runAppStartup()
      .catch((error: unknown) => console.warn('[app] start-up failed', error))
      .finally(() => {
        if (live) setLoading(false);
      });
    return () => {
      live = false;
      closeFeatureSlot();
      useNotificationStore.getState().reset();
      stopSignalR().catch((error: unknown) => console.warn('[signalr] stop failed', error));
    };
  }, []);

  if (loading) return <LoadingScreen />;

  return (
    <div className="app-page">
      <ServerRail />
      <div className="side-column">
        <SideColumn />
        <UserDock />
      </div>
      <CenterPanel />
      <RightPanel />
      <MemberPopout />
      <HomeDialogs />
      <FeatureSlotHost />
      <HomeSpaceUpkeep />
    </div>
  );
}

function SideColumn() {
  const { t } = useTranslation();
  const workspace = useWorkspaceStore((s) => s.activeWorkspace);
  const server = useCommunityStore(selectActiveServer);
  const createInvite = useFeatureOpeners((s) => s.createInvite);
  if (workspace === 'friends') return <ConversationInbox />;
  if (!server) {
    return (
      <div className="side-column-body">
        <PanelPlaceholder
          kicker={t('app.page.channelPlaceholder.kicker')}
          title={t('app.page.channelPlaceholder.title')}
          body={t('app.page.channelPlaceholder.body')}
        />
      </div>
    );
  }
  return (
    <ChannelSidebar key={server.id} server={server} onOpenSettings={openServerSettings} onCreateInvite={createInvite} />
  );
}

function RightPanel() {
  const { t } = useTranslation();
  const workspace = useWorkspaceStore((s) => s.activeWorkspace);
  const serverId = useCommunityStore((s) =>
    s.servers.some((server) => server.id === s.activeServerId) ? s.activeServerId : null,
  );
  if (workspace === 'friends') return <ConversationPanel />;
  if (!serverId) {
    return (
      <aside className="members-panel">
        <PanelPlaceholder title={t('app.page.memberPlaceholder.title')} body={t('app.page.memberPlaceholder.body')} />
      </aside>
    );
  }
  return <MembersPanel serverId={serverId} />;
}

/** Keeps the home space's selection and the invitable servers' member lists current. */
function HomeSpaceUpkeep() {
  useConversationAutoSelection();
  const servers = useCommunityStore((s) => s.servers);
  useEffect(() => loadInvitableMemberLists(servers), [servers]);
  return null;
}
