import { useState } from 'react';
import type { Server } from '../../core/api/types';
import { useTranslation } from '../../core/i18n';
import { ConfirmDialog } from '../../ui/ConfirmDialog';
import { removeServer, type RemovalMode, type RemovalOrigin } from './serverRemoval';

export interface ServerRemovalRequest {
  server: Server;
  mode: RemovalMode;
  origin: RemovalOrigin;
}

/** Delete (the owner types the name) or leave; the dialog stays open when the service refuses. */
export function ServerRemovalDialog({ request, onClose }: { request: ServerRemovalRequest; onClose: () => void }) {
  const { t } = useTranslation();
  const [busy, setBusy] = useState(false);
  const { server, mode, origin } = request;

  const confirm = async () => {
    setBusy(true);
    const done = await removeServer(server, mode, origin);
    setBusy(false);
    if (done) onClose();
  };

  return (
    <ConfirmDialog
      kicker={t('serverManage.kicker')}
      title={t(`serverManage.title.${mode}`)}
      body={t(`serverManage.body.${mode}`)}
      subject={{ name: server.name, detail: t(`serverManage.detail.${mode}`) }}
      actionLabel={t(`serverManage.action.${mode}`)}
      danger
      busy={busy}
      typedConfirmation={
        mode === 'delete'
          ? {
              expected: server.name,
              label: t('serverManage.confirmLabel'),
              hint: t('serverManage.confirmHint', { name: server.name }),
            }
          : undefined
      }
      onConfirm={() => void confirm()}
      onCancel={onClose}
    />
  );
}
