import { useId, useState, type FormEvent } from 'react';
import { showLatestChannelMessages } from '../../core/messages/messageLoadingOperations';
import { messageApi } from '../../core/api/messageApi';
import { getErrorMessage } from '../../core/http/errorMessage';
import { useTranslation } from '../../core/i18n';
import { toast } from '../../core/toasts/toastStore';
import { Field } from '../../ui/Field';
import { IconButton } from '../../ui/IconButton';
import { Modal } from '../../ui/Modal';
import '../../ui/form.css';
import {
  emptyPollForm,
  POLL_DURATIONS,
  POLL_MAX_OPTIONS,
  POLL_MIN_OPTIONS,
  POLL_OPTION_MAX,
  POLL_QUESTION_MAX,
  pollDraftFrom,
  type PollDuration,
} from './pollDraft';
import './polls.css';

const DURATION_KEYS: Record<string, string> = {
  none: 'chat.poll.composer.duration.unlimited',
  1: 'chat.poll.composer.duration.h1',
  4: 'chat.poll.composer.duration.h4',
  8: 'chat.poll.composer.duration.h8',
  24: 'chat.poll.composer.duration.d1',
  72: 'chat.poll.composer.duration.d3',
  168: 'chat.poll.composer.duration.d7',
};

interface Props {
  channelId: string;
  onClose(): void;
}

/** Question, 2–8 options, multiple choice and a deadline; sending keeps the draft on failure. */
export function PollDialog({ channelId, onClose }: Props) {
  const { t } = useTranslation();
  const titleId = useId();
  const descriptionId = useId();
  const [form, setForm] = useState(emptyPollForm);
  const [busy, setBusy] = useState(false);
  const draft = pollDraftFrom(form);

  const setOption = (index: number, text: string) =>
    setForm((f) => ({ ...f, options: f.options.map((o, i) => (i === index ? text.slice(0, POLL_OPTION_MAX) : o)) }));

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (!draft || busy) return;
    setBusy(true);
    try {
      await messageApi.send(channelId, { content: '', replyToMessageId: null, attachments: [], poll: draft });
      void showLatestChannelMessages(channelId);
      onClose();
    } catch (error) {
      toast.error(getErrorMessage(error, 'chat.poll.createFailed'));
      setBusy(false);
    }
  };

  return (
    <Modal
      labelledBy={titleId}
      describedBy={descriptionId}
      busy={busy}
      onDismiss={() => !busy && onClose()}
      className="poll-dialog"
    >
      <form onSubmit={(event) => void submit(event)}>
        <header className="modal-header">
          <span className="modal-kicker">{t('chat.poll.composer.kicker')}</span>
          <h2 id={titleId} className="modal-title">
            {t('chat.poll.composer.title')}
          </h2>
          <p id={descriptionId} className="modal-description">
            {t('chat.poll.composer.subtitle')}
          </p>
        </header>
        <Field
          label={t('chat.poll.composer.questionLabel')}
          counter={`${form.question.trim().length}/${POLL_QUESTION_MAX}`}
        >
          {(control) => (
            <input
              {...control}
              className="field-input"
              value={form.question}
              placeholder={t('chat.poll.composer.questionPlaceholder')}
              disabled={busy}
              onChange={(event) => setForm((f) => ({ ...f, question: event.target.value.slice(0, POLL_QUESTION_MAX) }))}
            />
          )}
        </Field>
        <fieldset className="poll-dialog-options" disabled={busy}>
          <legend className="field-label">{t('chat.poll.composer.optionsLabel')}</legend>
          {form.options.map((option, index) => (
            <div key={index} className="poll-dialog-option">
              <input
                className="field-input"
                value={option}
                placeholder={t('chat.poll.composer.optionPlaceholder', { index: index + 1 })}
                aria-label={t('chat.poll.composer.optionPlaceholder', { index: index + 1 })}
                onChange={(event) => setOption(index, event.target.value)}
              />
              <IconButton
                className="button button-ghost poll-dialog-remove"
                label={t('chat.poll.composer.removeOption')}
                disabled={form.options.length <= POLL_MIN_OPTIONS}
                onClick={() => setForm((f) => ({ ...f, options: f.options.filter((_, i) => i !== index) }))}
              >
                ×
              </IconButton>
            </div>
          ))}
          <button
            type="button"
            className="button button-ghost"
            disabled={form.options.length >= POLL_MAX_OPTIONS}
            onClick={() => setForm((f) => ({ ...f, options: [...f.options, ''] }))}
          >
            {t('chat.poll.composer.addOption')}
          </button>
        </fieldset>
        <label className="poll-dialog-check">
          <input
            type="checkbox"
            checked={form.multipleChoice}
            disabled={busy}
            onChange={(event) => setForm((f) => ({ ...f, multipleChoice: event.target.checked }))}
          />
          {t('chat.poll.composer.multipleChoice')}
        </label>
        <Field label={t('chat.poll.composer.durationLabel')}>
          {(control) => (
            <select
              {...control}
              className="field-input"
              value={form.durationHours === null ? 'none' : String(form.durationHours)}
              disabled={busy}
              onChange={(event) =>
                setForm((f) => ({
                  ...f,
                  durationHours: (event.target.value === 'none' ? null : Number(event.target.value)) as PollDuration,
                }))
              }
            >
              {POLL_DURATIONS.map((hours) => (
                <option key={String(hours)} value={hours === null ? 'none' : String(hours)}>
                  {t(DURATION_KEYS[hours === null ? 'none' : String(hours)]!)}
                </option>
              ))}
            </select>
          )}
        </Field>
        <div className="modal-actions">
          <button type="button" className="button button-ghost" onClick={onClose} disabled={busy}>
            {t('common.cancel')}
          </button>
          <button type="submit" className="button button-primary" disabled={!draft || busy}>
            {busy ? t('chat.poll.composer.creating') : t('chat.poll.composer.create')}
          </button>
        </div>
      </form>
    </Modal>
  );
}
