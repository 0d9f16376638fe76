import { useId, useState } from 'react';
import { conversationApi } from '../../core/api/conversationApi';
import { useConversationStore } from '../../core/conversations/conversationStore';
import { getErrorMessage } from '../../core/http/errorMessage';
import { useTranslation } from '../../core/i18n';
import { toast } from '../../core/toasts/toastStore';
import { Avatar } from '../../ui/Avatar';
import { Modal } from '../../ui/Modal';
import { ModalHeader } from '../../ui/ModalHeader';
import { Name } from '../../ui/Name';
import { useHomeDialogs, type GroupPickerRequest } from './homeState';

const NAME_MAX = 64;

/** The group picker and the rename dialog, whichever the home space asked for. */
export function HomeDialogs() {
  const picker = useHomeDialogs((s) => s.groupPicker);
  const renameId = useHomeDialogs((s) => s.renameConversationId);
  if (picker) return <GroupPicker request={picker} />;
  if (renameId) return <RenameGroupDialog conversationId={renameId} />;
  return null;
}

function GroupPicker({ request }: { request: GroupPickerRequest }) {
  const { t } = useTranslation();
  const titleId = useId();
  const [name, setName] = useState(request.initialName ?? '');
  const [chosen, setChosen] = useState<ReadonlySet<string>>(new Set());
  const [saving, setSaving] = useState(false);
  const close = () => useHomeDialogs.getState().close();

  const toggle = (userId: string) =>
    setChosen((current) => {
      const next = new Set(current);
      if (next.has(userId)) next.delete(userId);
      else next.add(userId);
      return next;
    });

  const submit = async () => {
    if (chosen.size === 0 || saving) return;
    setSaving(true);
    const done = await request.submit([...chosen], name.trim());
    setSaving(false);
    if (done) close();
  };

  return (
    <Modal labelledBy={titleId} onDismiss={() => !saving && close()} busy={saving} className="group-picker">
      <ModalHeader
        titleId={titleId}
        kicker={t('social.groupPicker.kicker')}
        title={request.title}
        description={request.description}
      />
      <label className="group-picker-name">
        <span className="panel-kicker">{t('social.groupPicker.optionalKicker')}</span>
        <span>{t('social.groupPicker.nameTitle')}</span>
        <input
          value={name}
          maxLength={NAME_MAX}
          placeholder={t('social.groupPicker.namePlaceholder')}
          onChange={(event) => setName(event.target.value)}
        />
      </label>
      <span className="panel-chip">{t('social.groupPicker.selectedCount', { count: chosen.size })}</span>
      <span className="panel-kicker">{t('social.groupPicker.friendsKicker')}</span>
      <h3>{t('social.groupPicker.peopleTitle')}</h3>
      {request.candidates.length === 0 ? (
        <p className="panel-note">{t('social.groupPicker.empty')}</p>
      ) : (
        <ul className="group-picker-list">
          {request.candidates.map((contact) => (
            <li key={contact.userId}>
              <label className="group-picker-row">
                <Avatar name={contact.displayName} url={contact.avatarUrl} size={28} />
                <span className="panel-person-copy">
                  <strong>
                    <Name>{contact.displayName}</Name>
                  </strong>
                  <span className="panel-note">@{contact.username}</span>
                  <span className="panel-note">{contact.sharedServerLabel}</span>
                </span>
                <input
                  type="checkbox"
                  checked={chosen.has(contact.userId)}
                  onChange={() => toggle(contact.userId)}
                  aria-label={contact.displayName}
                />
              </label>
            </li>
          ))}
        </ul>
      )}
      <div className="modal-actions">
        <button type="button" className="panel-button" onClick={close} disabled={saving}>
          {t('common.cancel')}
        </button>
        <button
          type="button"
          className="panel-button is-primary"
          disabled={chosen.size === 0 || saving}
          onClick={() => void submit()}
        >
          {saving ? t('social.groupPicker.saving') : request.confirmLabel}
        </button>
      </div>
    </Modal>
  );
}

function RenameGroupDialog({ conversationId }: { conversationId: string }) {
  const { t } = useTranslation();
  const titleId = useId();
  const current = useConversationStore((s) => s.summaries[conversationId]?.name ?? '');
  const [name, setName] = useState(current);
  const [saving, setSaving] = useState(false);
  const close = () => useHomeDialogs.getState().close();

  const submit = async () => {
    const trimmed = name.trim();
    if (!trimmed || saving) return;
    setSaving(true);
    try {
      const updated = await conversationApi.updateConversation(conversationId, trimmed);
      useConversationStore.getState().upsertConversationSummary(updated);
      toast.success(t('social.conversationCenter.groupRenamed'));
      close();
    } catch (error) {
      toast.error(getErrorMessage(error, 'social.groupRenameFailed'));
      setSaving(false);
    }
  };

  return (
    <Modal labelledBy={titleId} onDismiss={() => !saving && close()} busy={saving} className="rename-group">
      <ModalHeader
        titleId={titleId}
        kicker={t('social.rename.kicker')}
        title={t('social.rename.heading')}
        description={t('social.rename.body')}
      />
      <form
        onSubmit={(event) => {
          event.preventDefault();
          void submit();
        }}
      >
        <label className="group-picker-name">
          <span>{t('social.rename.title')}</span>
          <input
            value={name}
            maxLength={NAME_MAX}
            placeholder={t('social.rename.placeholder')}
            onChange={(event) => setName(event.target.value)}
          />
        </label>
        <div className="modal-actions">
          <button type="button" className="panel-button" onClick={close} disabled={saving}>
            {t('common.cancel')}
          </button>
          <button type="submit" className="panel-button is-primary" disabled={!name.trim() || saving}>
            {saving ? t('social.rename.saving') : t('social.rename.submit')}
          </button>
        </div>
      </form>
    </Modal>
  );
}
