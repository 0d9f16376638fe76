import { useCommunityStore } from '../../core/community/communityStore';
import { refreshStructure } from '../../navigation/serverNavigation';
import { CreateServerModal } from '../createServer';
import { DiscoverModal } from '../directory';
import { ServerSettingsModal } from '../serverSettings';
import { UserSettingsDialog } from '../settings';
import { closeFeatureSlot, openUserSettings, useFeatureSlotStore } from './featureSlots';

/** Draws the dialog that an opener asked for. */
export function FeatureSlotHost() {
  const open = useFeatureSlotStore((s) => s.open);
  const settingsServer = useCommunityStore((s) =>
    open?.name === 'serverSettings' ? (s.servers.find((server) => server.id === open.serverId) ?? null) : null,
  );
  switch (open?.name) {
    case 'createServer':
      return <CreateServerModal onClose={closeFeatureSlot} />;
    case 'discovery':
      return <DiscoverModal onClose={closeFeatureSlot} />;
    case 'serverSettings':
      // A server that left the list (deleted, left, banned) closes its settings.
      if (!settingsServer) return null;
      return (
        <ServerSettingsModal
          server={settingsServer}
          onClose={closeFeatureSlot}
          onSaved={(server) => useCommunityStore.getState().updateServer(server)}
          onRefresh={() => {
            refreshStructure(settingsServer.id).catch((error: unknown) =>
              console.warn('[settings] refreshing the server failed', error),
            );
          }}
        />
      );
    case 'userSettings':
      return <UserSettingsDialog page={open.page} onPageChange={openUserSettings} onClose={closeFeatureSlot} />;
    default:
      return null;
  }
}
