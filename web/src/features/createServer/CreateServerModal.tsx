import { useEffect, useId, useRef, useState, type FormEvent } from 'react';
import type { ServerTemplate } from '../../core/api/types';
import { getErrorMessage } from '../../core/http/errorMessage';
import { useTranslation } from '../../core/i18n';
import { Field } from '../../ui/Field';
import { Modal } from '../../ui/Modal';
import { ModalHeader } from '../../ui/ModalHeader';
import { createServer, joinByInvite, loadTemplates, SERVER_NAME_MAX } from './createServerOperations';
import './createServer.css';

type Tab = 'create' | 'join';

// Built-in templates do not change while the app runs: one successful load serves every opening;
// after a failure (none shown) the next opening asks again.
let templatesOnce: Promise<ServerTemplate[]> | null = null;
function builtInTemplates(): Promise<ServerTemplate[]> {
  templatesOnce ??= loadTemplates().then((list) => {
    if (list.length === 0) templatesOnce = null;
    return list;
  });
  return templatesOnce;
}

/** Create a server (empty or from a template) or join one by invite; failures show under the form. */
export function CreateServerModal({ onClose }: { onClose: () => void }) {
  const { t } = useTranslation();
  const titleId = useId();
  const [tab, setTab] = useState<Tab>('create');
  const [busy, setBusy] = useState(false);
  const header =
    tab === 'create'
      ? {
          kicker: 'createServer.modal.createKicker',
          title: 'createServer.modal.createTitle',
          body: 'createServer.modal.createBody',
        }
      : {
          kicker: 'createServer.modal.joinKicker',
          title: 'createServer.modal.joinTitle',
          body: 'createServer.modal.joinBody',
        };

  return (
    <Modal labelledBy={titleId} onDismiss={() => !busy && onClose()} busy={busy} className="create-server-modal">
      <ModalHeader titleId={titleId} kicker={t(header.kicker)} title={t(header.title)} description={t(header.body)} />
      <div className="create-server-tabs" role="tablist">
        {(['create', 'join'] as const).map((id) => (
          <button
            key={id}
            type="button"
            role="tab"
            aria-selected={tab === id}
            className={tab === id ? 'create-server-tab is-active' : 'create-server-tab'}
            disabled={busy}
            onClick={() => setTab(id)}
          >
            {t(id === 'create' ? 'createServer.modal.tabCreate' : 'createServer.modal.tabJoin')}
          </button>
        ))}
      </div>
      {tab === 'create' ? (
        <CreateForm busy={busy} setBusy={setBusy} onDone={onClose} />
      ) : (
        <JoinForm busy={busy} setBusy={setBusy} onDone={onClose} />
      )}
    </Modal>
  );
}

interface FormProps {
  busy: boolean;
  setBusy: (busy: boolean) => void;
  onDone: () => void;
}

/**
 * Runs a form's action: the inline error is cleared first; success closes the modal, a failure
 * shows the service's text (else the fallback) and keeps what was typed.
 */
function useFormAction({ busy, setBusy, onDone }: FormProps, fallbackKey: string) {
  const [error, setError] = useState<string | null>(null);
  const run = async (action: () => Promise<void>) => {
    if (busy) return;
    setError(null);
    setBusy(true);
    try {
      await action();
      setBusy(false);
      onDone();
    } catch (failure) {
      setBusy(false);
      setError(getErrorMessage(failure, fallbackKey));
    }
  };
  return { error, run };
}

function CreateForm(props: FormProps) {
  const { busy, onDone } = props;
  const { t } = useTranslation();
  const [name, setName] = useState('');
  const [templates, setTemplates] = useState<ServerTemplate[]>([]);
  const [templateCode, setTemplateCode] = useState<string | null>(null);
  const { error, run } = useFormAction(props, 'createServer.error.generic');
  const nameRef = useRef<HTMLInputElement>(null);

  useEffect(() => {
    nameRef.current?.focus();
    let live = true;
    void builtInTemplates().then((list) => {
      if (live) setTemplates(list);
    });
    return () => {
      live = false;
    };
  }, []);

  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (name.trim()) void run(() => createServer(name, templateCode));
  };

  return (
    <form className="create-server-form" onSubmit={submit}>
      <Field label={t('createServer.modal.nameLabel')} error={error ?? undefined}>
        {(control) => (
          <input
            {...control}
            ref={nameRef}
            className="field-input"
            value={name}
            maxLength={SERVER_NAME_MAX}
            placeholder={t('createServer.modal.namePlaceholder')}
            onChange={(event) => setName(event.target.value)}
          />
        )}
      </Field>
      {templates.length > 0 && (
        <fieldset className="create-server-templates">
          <legend className="field-label">{t('createServer.modal.templateLabel')}</legend>
          <TemplateChip
            label={t('createServer.modal.templateNone')}
            selected={templateCode === null}
            onSelect={() => setTemplateCode(null)}
          />
          {templates.map((template) => (
            <TemplateChip
              key={template.code}
              label={template.name}
              title={template.description || template.name}
              selected={templateCode === template.code}
              onSelect={() => setTemplateCode(template.code)}
            />
          ))}
        </fieldset>
      )}
      <div className="modal-actions">
        <button type="button" className="button button-ghost" disabled={busy} onClick={onDone}>
          {t('common.cancel')}
        </button>
        <button type="submit" className="button button-primary" disabled={busy || !name.trim()}>
          {t(busy ? 'common.creating' : 'createServer.modal.createSubmit')}
        </button>
      </div>
    </form>
  );
}

function TemplateChip({
  label,
  title,
  selected,
  onSelect,
}: {
  label: string;
  title?: string;
  selected: boolean;
  onSelect: () => void;
}) {
  return (
    <button
      type="button"
      className={selected ? 'chip is-selected' : 'chip'}
      aria-pressed={selected}
      title={title}
      onClick={onSelect}
    >
      {label}
    </button>
  );
}

function JoinForm(props: FormProps) {
  const { busy, onDone } = props;
  const { t } = useTranslation();
  const [code, setCode] = useState('');
  const { error, run } = useFormAction(props, 'createServer.error.invalidInvite');
  const codeRef = useRef<HTMLInputElement>(null);

  useEffect(() => codeRef.current?.focus(), []);

  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (code.trim()) void run(() => joinByInvite(code));
  };

  return (
    <form className="create-server-form" onSubmit={submit}>
      <Field label={t('createServer.modal.joinCodeLabel')} error={error ?? undefined}>
        {(control) => (
          <input
            {...control}
            ref={codeRef}
            className="field-input"
            value={code}
            placeholder={t('createServer.modal.joinCodePlaceholder')}
            onChange={(event) => setCode(event.target.value)}
          />
        )}
      </Field>
      <div className="modal-actions">
        <button type="button" className="button button-ghost" disabled={busy} onClick={onDone}>
          {t('common.close')}
        </button>
        <button type="submit" className="button button-primary" disabled={busy || !code.trim()}>
          {t(busy ? 'createServer.modal.validating' : 'createServer.modal.joinSubmit')}
        </button>
      </div>
    </form>
  );
}
