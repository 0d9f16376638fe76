import { useId, useState, type ReactNode } from 'react';
import type { Server } from '../../core/api/types';
import { useTranslation } from '../../core/i18n';
import { useOwnUserId } from '../../core/session/authStore';
import { ModalHeader } from '../../ui/ModalHeader';
import { SideNavDialog } from '../../ui/SideNavDialog';
import { DirectoryTab } from '../directory';
import { InvitesTab } from '../invites';
import { GeneralTab } from './GeneralTab';
import { defaultTab, tabHeaderKeys, visibleTabs, type ServerSettingsTabId } from './serverSettingsTabs';
import { Name } from '../../ui/Name';

export interface ServerSettingsProps {
  server: Server;
  onClose: () => void;
  /** Receives the service's updated record of the server. */
  onSaved: (server: Server) => void;
  /** Reloads the server's data. */
  onRefresh: () => void;
}

/** The tabs the app has, each drawn from the modal's props. */
const TAB_CONTENT: Partial<Record<ServerSettingsTabId, (props: ServerSettingsProps) => ReactNode>> = {
  general: (props) => <GeneralTab key={props.server.id} {...props} />,
  directory: ({ server }) => <DirectoryTab key={server.id} server={server} />,
  invites: ({ server }) => <InvitesTab key={server.id} server={server} />,
};
const AVAILABLE = new Set(Object.keys(TAB_CONTENT) as ServerSettingsTabId[]);

/** Whether the user may see any tab of the server's settings. */
export const canOpenServerSettings = (server: Server, userId: string | null): boolean =>
  visibleTabs({ server, userId }, AVAILABLE).length > 0;

/** A server's administration: a side navigation of the tabs the user may see and the open tab. */
export function ServerSettingsModal(props: ServerSettingsProps) {
  const { server, onClose } = props;
  const { t } = useTranslation();
  const titleId = useId();
  const userId = useOwnUserId();
  const who = { server, userId };
  const tabs = visibleTabs(who, AVAILABLE);
  const fallback = defaultTab(who, tabs);
  // Another server or changed rights send the modal back to the default tab.
  const resetKey = `${server.id}:${fallback ?? ''}`;
  const [choice, setChoice] = useState<{ key: string; tab: ServerSettingsTabId | null }>({ key: resetKey, tab: null });
  const open = choice.key === resetKey && choice.tab && tabs.includes(choice.tab) ? choice.tab : fallback;
  const header = open ? tabHeaderKeys(open) : null;
  const content = open ? TAB_CONTENT[open] : undefined;

  return (
    <SideNavDialog
      labelledBy={titleId}
      onClose={onClose}
      closeLabel={t('serverSettings.modal.closeAria')}
      className="server-settings-modal"
      kicker={t('serverSettings.modal.kicker')}
      heading={<Name>{server.name}</Name>}
      body={t('serverSettings.modal.body')}
      navLabel={server.name}
      items={tabs.map((id) => ({ id, label: t(`serverSettings.nav.${id}`) }))}
      current={open}
      onSelect={(id) => setChoice({ key: resetKey, tab: id })}
    >
      {header ? (
        <ModalHeader titleId={titleId} kicker={t(header.kicker)} title={t(header.title)} description={t(header.body)} />
      ) : (
        <ModalHeader titleId={titleId} title={server.name} />
      )}
      {content?.(props)}
    </SideNavDialog>
  );
}
