import { createPortal } from 'react-dom';
import { useId, useMemo, useState } from 'react';
import { messageApi } from '../../../core/api/messageApi';
import type { Message } from '../../../core/api/types';
import { getErrorMessage } from '../../../core/http/errorMessage';
import { useTranslation } from '../../../core/i18n';
import { useCommunityStore } from '../../../core/community/communityStore';
import { toast } from '../../../core/toasts/toastStore';
import { Modal } from '../../../ui/Modal';
import { forwardGroups, MAX_FORWARD_TARGETS, toggleTarget } from './forwardTargets';
import { Name } from '../../../ui/Name';

export function ForwardDialog({ message, onClose }: { message: Message; onClose(): void }) {
  const { t } = useTranslation();
  const titleId = useId();
  const servers = useCommunityStore((s) => s.servers);
  const channels = useCommunityStore((s) => s.channels);
  const groups = useMemo(
    () => forwardGroups(servers, channels, message.channelId),
    [servers, channels, message.channelId],
  );
  const [selected, setSelected] = useState<string[]>([]);
  const [busy, setBusy] = useState(false);

  const toggle = (channelId: string) => {
    const next = toggleTarget(selected, channelId);
    if (next === null) toast.error(t('chat.forward.maxTargets', { count: MAX_FORWARD_TARGETS }));
    else setSelected(next);
  };

  const submit = async () => {
    if (selected.length === 0 || busy) return;
    setBusy(true);
    try {
      await messageApi.forward(message.channelId, message.id, selected);
      toast.success(t('chat.forward.success', { count: selected.length }));
      onClose();
    } catch (error) {
      toast.error(getErrorMessage(error, 'chat.forward.failed'));
    } finally {
      setBusy(false);
    }
  };

  // Rows sit in transformed list items; a dialog inside one would be positioned and clipped by it.
  return createPortal(
    <Modal labelledBy={titleId} onDismiss={() => !busy && onClose()} busy={busy} className="forward-dialog">
      <header className="modal-header">
        <span className="modal-kicker">{t('chat.forward.kicker')}</span>
        <h2 id={titleId} className="modal-title">
          {t('chat.forward.title')}
        </h2>
        <p className="modal-description">{t('chat.forward.subtitle', { count: MAX_FORWARD_TARGETS })}</p>
      </header>
      {groups.length === 0 ? (
        <p className="forward-empty">{t('chat.forward.noTargets')}</p>
      ) : (
        <div className="forward-groups">
          {groups.map((group) => (
            <fieldset key={group.server.id} className="forward-group">
              <legend>
                <Name>{group.server.name}</Name>
              </legend>
              {group.channels.map((channel) => (
                <label key={channel.id} className="forward-channel">
                  <input
                    type="checkbox"
                    checked={selected.includes(channel.id)}
                    onChange={() => toggle(channel.id)}
                    disabled={busy}
                  />
                  <span className="forward-channel-hash" aria-hidden="true">
                    #
                  </span>
                  <span>
                    <Name>{channel.name}</Name>
                  </span>
                </label>
              ))}
            </fieldset>
          ))}
        </div>
      )}
      <div className="modal-actions">
        <button type="button" className="button button-ghost" onClick={onClose} disabled={busy}>
          {t('common.cancel')}
        </button>
        <button
          type="button"
          className="button button-primary"
          onClick={() => void submit()}
          disabled={busy || selected.length === 0}
        >
          {busy ? t('chat.forward.sending') : t('chat.forward.send', { count: selected.length })}
        </button>
      </div>
    </Modal>,
    document.body,
  );
}
