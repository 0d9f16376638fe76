import { useId, useRef, useState, type FormEvent } from 'react';
import type { Category, Channel, ChannelType } from '../../core/api/types';
import { useTranslation } from '../../core/i18n';
import { ConfirmDialog } from '../../ui/ConfirmDialog';
import { Field } from '../../ui/Field';
import { Modal } from '../../ui/Modal';
import '../../ui/form.css';
import {
  createCategory,
  createChannel,
  deleteLayoutItem,
  SLOWMODE_CHOICES,
  slowmodeLabel,
  TOPIC_MAX,
  updateCategory,
  updateChannel,
} from './channelOperations';
import type { InsertTarget } from './layoutMove';

const CHANNEL_TYPES: { type: ChannelType; key: string }[] = [
  { type: 'text', key: 'channelSidebar.modal.typeText' },
  { type: 'voice', key: 'channelSidebar.modal.typeVoice' },
  { type: 'announcement', key: 'channelSidebar.modal.typeAnnouncement' },
  { type: 'forum', key: 'channelSidebar.modal.typeForum' },
  { type: 'stage', key: 'channelSidebar.modal.typeStage' },
];

/** The frame every sidebar form shares: kicker, title, body, fields, and the two buttons. */
function FormDialog({
  kicker,
  title,
  body,
  busy,
  submitLabel,
  busyLabel,
  canSubmit,
  onSubmit,
  onClose,
  initialFocus,
  children,
}: {
  kicker: string;
  title: string;
  body: string;
  busy: boolean;
  submitLabel: string;
  busyLabel: string;
  canSubmit: boolean;
  onSubmit: () => void;
  onClose: () => void;
  initialFocus: React.RefObject<HTMLInputElement | null>;
  children: React.ReactNode;
}) {
  const { t } = useTranslation();
  const titleId = useId();
  const bodyId = useId();
  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (!busy && canSubmit) onSubmit();
  };
  return (
    <Modal
      labelledBy={titleId}
      describedBy={bodyId}
      busy={busy}
      onDismiss={() => !busy && onClose()}
      initialFocus={initialFocus}
      className="sidebar-dialog"
    >
      <form className="sidebar-dialog-form" onSubmit={submit}>
        <header className="modal-header">
          <span className="modal-kicker">{kicker}</span>
          <h2 id={titleId} className="modal-title">
            {title}
          </h2>
          <p id={bodyId} className="modal-description">
            {body}
          </p>
        </header>
        {children}
        <div className="modal-actions">
          <button type="button" className="button button-ghost" onClick={onClose} disabled={busy}>
            {t('common.cancel')}
          </button>
          <button type="submit" name="submit" className="button button-primary" disabled={busy || !canSubmit}>
            {busy ? busyLabel : submitLabel}
          </button>
        </div>
      </form>
    </Modal>
  );
}

function TopicField({
  value,
  onChange,
  disabled,
}: {
  value: string;
  onChange: (value: string) => void;
  disabled: boolean;
}) {
  const { t } = useTranslation();
  return (
    <Field label={t('channelSidebar.modal.topicLabel')} counter={`${value.trim().length}/${TOPIC_MAX}`}>
      {(control) => (
        <textarea
          {...control}
          className="field-input"
          value={value}
          disabled={disabled}
          placeholder={t('channelSidebar.modal.topicPlaceholder')}
          onChange={(event) => onChange(event.target.value.slice(0, TOPIC_MAX))}
        />
      )}
    </Field>
  );
}

function NameField({
  value,
  onChange,
  disabled,
  placeholder,
  inputRef,
}: {
  value: string;
  onChange: (v: string) => void;
  disabled: boolean;
  placeholder: string;
  inputRef: React.RefObject<HTMLInputElement | null>;
}) {
  const { t } = useTranslation();
  return (
    <Field label={t('channelSidebar.modal.nameLabel')}>
      {(control) => (
        <input
          {...control}
          ref={inputRef}
          name="name"
          className="field-input"
          value={value}
          disabled={disabled}
          placeholder={placeholder}
          autoComplete="off"
          maxLength={100}
          onChange={(event) => onChange(event.target.value)}
        />
      )}
    </Field>
  );
}

export interface CreateRequest {
  kind: 'category' | 'channel';
  target: InsertTarget;
  /** The category's name when creating inside one. */
  categoryName: string | null;
}

export function CreateDialog({
  serverId,
  request,
  canReorder,
  onClose,
}: {
  serverId: string;
  request: CreateRequest;
  canReorder: boolean;
  onClose: () => void;
}) {
  const { t } = useTranslation();
  const nameRef = useRef<HTMLInputElement>(null);
  const [name, setName] = useState('');
  const [topic, setTopic] = useState('');
  const [type, setType] = useState<ChannelType>('text');
  const [busy, setBusy] = useState(false);
  const isChannel = request.kind === 'channel';

  const submit = async () => {
    setBusy(true);
    const done = isChannel
      ? await createChannel(serverId, { name: name.trim(), topic: topic.trim(), type }, request.target, canReorder)
      : await createCategory(serverId, name.trim(), request.target, canReorder);
    setBusy(false);
    if (done) onClose();
  };

  const body = !isChannel
    ? t('channelSidebar.modal.createCategoryBody')
    : request.target.categoryId
      ? t('channelSidebar.modal.createChannelInCategoryBody', { category: request.categoryName ?? '' })
      : t('channelSidebar.modal.createChannelBody');

  return (
    <FormDialog
      kicker={t(isChannel ? 'channelSidebar.modal.channelKicker' : 'channelSidebar.modal.categoryKicker')}
      title={t(isChannel ? 'channelSidebar.modal.createChannelTitle' : 'channelSidebar.modal.createCategoryTitle')}
      body={body}
      busy={busy}
      submitLabel={t('common.create')}
      busyLabel={t('common.creating')}
      canSubmit={name.trim() !== ''}
      onSubmit={() => void submit()}
      onClose={onClose}
      initialFocus={nameRef}
    >
      <NameField
        value={name}
        onChange={setName}
        disabled={busy}
        inputRef={nameRef}
        placeholder={t(
          isChannel ? 'channelSidebar.modal.channelNamePlaceholder' : 'channelSidebar.modal.categoryNamePlaceholder',
        )}
      />
      {isChannel && (
        <>
          <Field label={t('channelSidebar.modal.typeLabel')}>
            {(control) => (
              <select
                {...control}
                name="type"
                className="field-input"
                value={type}
                disabled={busy}
                onChange={(event) => setType(event.target.value as ChannelType)}
              >
                {CHANNEL_TYPES.map((option) => (
                  <option key={option.type} value={option.type}>
                    {t(option.key)}
                  </option>
                ))}
              </select>
            )}
          </Field>
          <TopicField value={topic} onChange={setTopic} disabled={busy} />
        </>
      )}
    </FormDialog>
  );
}

export type EditRequest = { kind: 'channel'; channel: Channel } | { kind: 'category'; category: Category };

export function EditDialog({ request, onClose }: { request: EditRequest; onClose: () => void }) {
  const { t } = useTranslation();
  const nameRef = useRef<HTMLInputElement>(null);
  const initial = request.kind === 'channel' ? request.channel : request.category;
  const [name, setName] = useState(initial.name);
  const [topic, setTopic] = useState(request.kind === 'channel' ? (request.channel.topic ?? '') : '');
  const [slowmode, setSlowmode] = useState(request.kind === 'channel' ? (request.channel.slowmodeSeconds ?? 0) : 0);
  const [busy, setBusy] = useState(false);

  const submit = async () => {
    setBusy(true);
    const done =
      request.kind === 'channel'
        ? await updateChannel(request.channel, { name: name.trim(), topic: topic.trim(), slowmodeSeconds: slowmode })
        : await updateCategory(request.category, name.trim());
    setBusy(false);
    if (done) onClose();
  };

  const label = (seconds: number) => {
    const { key, count } = slowmodeLabel(seconds);
    return t(key, count === undefined ? undefined : { count });
  };

  return (
    <FormDialog
      kicker={t(
        request.kind === 'channel' ? 'channelSidebar.modal.channelKicker' : 'channelSidebar.modal.categoryKicker',
      )}
      title={t('common.settings')}
      body={t(
        request.kind === 'channel' ? 'channelSidebar.modal.editBodyChannel' : 'channelSidebar.modal.editBodyCategory',
      )}
      busy={busy}
      submitLabel={t('common.save')}
      busyLabel={t('common.processing')}
      canSubmit={name.trim() !== ''}
      onSubmit={() => void submit()}
      onClose={onClose}
      initialFocus={nameRef}
    >
      <NameField value={name} onChange={setName} disabled={busy} inputRef={nameRef} placeholder={initial.name} />
      {request.kind === 'channel' && <TopicField value={topic} onChange={setTopic} disabled={busy} />}
      {request.kind === 'channel' && request.channel.type === 'text' && (
        <Field label={t('channelSidebar.modal.slowmodeLabel')} hint={t('channelSidebar.modal.slowmodeHint')}>
          {(control) => (
            <select
              {...control}
              className="field-input"
              value={slowmode}
              disabled={busy}
              onChange={(event) => setSlowmode(Number(event.target.value))}
            >
              {SLOWMODE_CHOICES.map((seconds) => (
                <option key={seconds} value={seconds}>
                  {label(seconds)}
                </option>
              ))}
            </select>
          )}
        </Field>
      )}
    </FormDialog>
  );
}

export function DeleteDialog({
  serverId,
  request,
  onClose,
}: {
  serverId: string;
  request: EditRequest;
  onClose: () => void;
}) {
  const { t } = useTranslation();
  const [busy, setBusy] = useState(false);
  const item = request.kind === 'channel' ? request.channel : request.category;
  const confirm = async () => {
    setBusy(true);
    const done = await deleteLayoutItem(serverId, { kind: request.kind, id: item.id });
    setBusy(false);
    if (done) onClose();
  };
  return (
    <ConfirmDialog
      kicker={t(
        request.kind === 'channel' ? 'channelSidebar.modal.channelKicker' : 'channelSidebar.modal.categoryKicker',
      )}
      title={t('channelSidebar.modal.deleteTitle')}
      body={t(
        request.kind === 'channel'
          ? 'channelSidebar.modal.deleteBodyChannel'
          : 'channelSidebar.modal.deleteBodyCategory',
      )}
      subject={{ name: item.name, detail: t('channelSidebar.modal.noUndo') }}
      actionLabel={t('common.delete')}
      danger
      busy={busy}
      onConfirm={() => void confirm()}
      onCancel={onClose}
    />
  );
}
