import { useCommunityStore } from '../../core/community/communityStore';
import { refreshStructure } from '../../navigation/serverNavigation';
import { CreateServerModal } from '../createServer';
import { DiscoverModal } from '../directory';
import { InviteModal } from '../invites';
import { ServerSettingsModal } from '../serverSettings';
import { UserSettingsDialog } from '../settings';
import { closeFeatureSlot, openUserSettings, useFeatureSlotStore } from './featureSlots';

/** Draws the dialog that an opener asked for. */
export function FeatureSlotHost() {
  const open = useFeatureSlotStore((s) => s.open);
  // A server that left the list (deleted, left, banned) closes its dialogs.
  const server = useCommunityStore((s) =>
    open?.name === 'serverSettings' || open?.name === 'invite'
      ? (s.servers.find((candidate) => candidate.id === open.serverId) ?? null)
      : null,
  );
  switch (open?.name) {
    case 'createServer':
      return <CreateServerModal onClose={closeFeatureSlot} />;
    case 'discovery':
      return <DiscoverModal onClose={closeFeatureSlot} />;
    case 'serverSettings':
      if (!server) return null;
      return (
        <ServerSettingsModal
          server={server}
          onClose={closeFeatureSlot}
          onSaved={(saved) => useCommunityStore.getState().updateServer(saved)}
          onRefresh={() => {
            refreshStructure(server.id).catch((error: unknown) =>
              console.warn('[settings] refreshing the server failed', error),
            );
          }}
        />
      );
    case 'invite':
      return server && <InviteModal server={server} onClose={closeFeatureSlot} />;
    case 'userSettings':
      return <UserSettingsDialog page={open.page} onPageChange={openUserSettings} onClose={closeFeatureSlot} />;
    default:
      return null;
  }
}
