import { useRef, useState, type ChangeEvent } from 'react';
import { serverApi } from '../../core/api/serverApi';
import type { Server } from '../../core/api/types';
import { getErrorMessage } from '../../core/http/errorMessage';
import { formatLongDate, formatNumber, useTranslation } from '../../core/i18n';
import { hasServerPermission, isOwner } from '../../core/permissions/rights';
import { useOwnUserId } from '../../core/session/authStore';
import { toast } from '../../core/toasts/toastStore';
import { initials } from '../../ui/badges';
import { Field } from '../../ui/Field';
import { Name } from '../../ui/Name';
import { filterVanityInput, SERVER_NAME_MAX, vanityChanged, vanityToSave } from './generalRules';
import {
  removeServerImage,
  SERVER_IMAGE_TYPES,
  uploadServerImage,
  type ServerImageKind,
  type ServerSaveTargets,
} from './serverImages';
import { useRecordField } from './useRecordField';
import '../../ui/panel.css';

export interface GeneralTabProps extends ServerSaveTargets {
  server: Server;
  onClose: () => void;
}

const IMAGE_KINDS: readonly ServerImageKind[] = ['icon', 'background'];
const hasImage = (server: Server, kind: ServerImageKind) => !!(kind === 'icon' ? server.iconUrl : server.backgroundUrl);

type Busy = Partial<Record<`upload-${ServerImageKind}` | `remove-${ServerImageKind}` | 'vanity' | 'save', true>>;

/** The server's name, avatar, banner and vanity code, and a summary of it. */
export function GeneralTab({ server, onSaved, onRefresh, onClose }: GeneralTabProps) {
  const { t, locale } = useTranslation();
  const userId = useOwnUserId();
  const mayManage = hasServerPermission(server, userId, 'ManageServerSettings');
  const owner = isOwner(server, userId);
  const [name, setName] = useRecordField(server.name);
  const [vanity, setVanity] = useRecordField(server.vanityCode ?? '');
  const [busy, setBusy] = useState<Busy>({});
  const targets = { onSaved, onRefresh };

  const run = async (key: keyof Busy, job: () => Promise<void>) => {
    setBusy((b) => ({ ...b, [key]: true }));
    try {
      await job();
    } finally {
      setBusy((b) => ({ ...b, [key]: undefined }));
    }
  };

  const saveVanity = () =>
    run('vanity', async () => {
      try {
        onSaved(await serverApi.setVanityCode(server.id, vanityToSave(vanity)));
        toast.success(t('serverSettings.general.vanitySaveSuccess'));
      } catch (error) {
        toast.error(getErrorMessage(error, 'serverSettings.general.vanitySaveFailed'));
      }
    });

  const save = () =>
    run('save', async () => {
      try {
        onSaved(await serverApi.update(server.id, name.trim()));
        toast.success(t('serverSettings.general.updateSuccess'));
        onRefresh();
        onClose();
      } catch (error) {
        toast.error(getErrorMessage(error, 'serverSettings.updateFailed'));
      }
    });

  return (
    <div className="server-general">
      <MediaCard server={server} mayManage={mayManage} busy={busy} run={run} targets={targets} />

      <section className="panel-card">
        <header className="panel-card-header">
          <div>
            <h3>{t('serverSettings.general.identityTitle')}</h3>
            <p>{t('serverSettings.general.identityBody')}</p>
          </div>
          <span className="panel-chip">
            {t(owner ? 'serverSettings.general.ownerChip' : 'serverSettings.general.adminChip')}
          </span>
        </header>
        <Field label={t('serverSettings.general.nameLabel')} counter={`${name.length}/${SERVER_NAME_MAX}`}>
          {(control) => (
            <input
              {...control}
              name="serverName"
              className="field-input"
              value={name}
              maxLength={SERVER_NAME_MAX}
              disabled={!mayManage}
              onChange={(event) => setName(event.target.value)}
            />
          )}
        </Field>
        <Field label={t('serverSettings.general.vanityLabel')} hint={t('serverSettings.general.vanityHint')}>
          {(control) => (
            <input
              {...control}
              name="vanityCode"
              className="field-input"
              value={vanity}
              placeholder={t('serverSettings.general.vanityPlaceholder')}
              disabled={!mayManage}
              onChange={(event) => setVanity(filterVanityInput(event.target.value))}
            />
          )}
        </Field>
        <div className="server-general-actions">
          <button
            type="button"
            className="button"
            disabled={!mayManage || !!busy.vanity || !vanityChanged(vanity, server.vanityCode)}
            onClick={() => void saveVanity()}
          >
            {t(busy.vanity ? 'serverSettings.general.vanitySaving' : 'serverSettings.general.vanitySave')}
          </button>
        </div>
      </section>

      <section className="panel-card">
        <header className="panel-card-header">
          <div>
            <h3>{t('serverSettings.general.summaryTitle')}</h3>
            <p>{t('serverSettings.general.summaryBody')}</p>
          </div>
        </header>
        <dl className="server-general-summary">
          <SummaryCard
            label={t('serverSettings.general.memberLabel')}
            value={formatNumber(server.memberCount, {}, locale)}
          />
          <SummaryCard
            label={t('serverSettings.general.ownershipLabel')}
            value={t(owner ? 'serverSettings.general.ownershipSelf' : 'serverSettings.general.ownershipOther')}
          />
          <SummaryCard
            label={t('serverSettings.general.createdAtLabel')}
            value={formatLongDate(server.createdAt, locale)}
          />
          <SummaryCard
            label={t('serverSettings.general.appearanceLabel')}
            value={t(
              server.iconUrl || server.backgroundUrl
                ? 'serverSettings.general.appearanceRich'
                : 'serverSettings.general.appearanceDefault',
            )}
          />
        </dl>
      </section>

      <footer className="server-general-footer">
        <button
          type="button"
          className="button button-primary"
          disabled={!mayManage || !!busy.save || !name.trim()}
          onClick={() => void save()}
        >
          {t(busy.save ? 'serverSettings.general.saveBusy' : 'serverSettings.general.save')}
        </button>
      </footer>
    </div>
  );
}

function SummaryCard({ label, value }: { label: string; value: string }) {
  return (
    <div className="server-general-summary-card">
      <dt>{label}</dt>
      <dd>{value}</dd>
    </div>
  );
}

function MediaCard({
  server,
  mayManage,
  busy,
  run,
  targets,
}: {
  server: Server;
  mayManage: boolean;
  busy: Busy;
  run: (key: keyof Busy, job: () => Promise<void>) => Promise<void>;
  targets: ServerSaveTargets;
}) {
  const { t } = useTranslation();
  const iconInput = useRef<HTMLInputElement>(null);
  const backgroundInput = useRef<HTMLInputElement>(null);
  const inputs = { icon: iconInput, background: backgroundInput };

  const chosen = (kind: ServerImageKind) => (event: ChangeEvent<HTMLInputElement>) => {
    const input = event.currentTarget;
    const file = input.files?.[0];
    if (!file) return;
    // One upload of each kind at a time; the chooser is cleared after every try.
    void run(`upload-${kind}`, () => uploadServerImage(server.id, kind, file, targets)).finally(() => {
      input.value = '';
    });
  };

  const addLabel = (kind: ServerImageKind) =>
    t(
      `serverSettings.general.${kind}${busy[`upload-${kind}`] ? 'Uploading' : hasImage(server, kind) ? 'Change' : 'Add'}`,
    );

  return (
    <section className="panel-card">
      <div className={server.backgroundUrl ? 'server-general-banner has-image' : 'server-general-banner'}>
        {server.backgroundUrl && <img className="server-general-banner-image" src={server.backgroundUrl} alt="" />}
        <span className="modal-kicker">{t('serverSettings.general.bannerKicker')}</span>
        <strong className="ellipsis">
          <Name>{server.name}</Name>
        </strong>
        <p>{t('serverSettings.general.bannerBody')}</p>
      </div>
      <div className="server-general-appearance">
        {server.iconUrl ? (
          <img className="server-general-icon" src={server.iconUrl} alt="" />
        ) : (
          <span className="server-general-icon" aria-hidden="true">
            {initials(server.name)}
          </span>
        )}
        <div className="server-general-appearance-text">
          <h3>{t('serverSettings.general.appearanceTitle')}</h3>
          <p>{t('serverSettings.general.appearanceBody')}</p>
          <div className="server-general-actions">
            {IMAGE_KINDS.map((kind) => (
              <button
                key={kind}
                type="button"
                className="button"
                disabled={!mayManage || !!busy[`upload-${kind}`]}
                onClick={() => inputs[kind].current?.click()}
              >
                {addLabel(kind)}
              </button>
            ))}
            {IMAGE_KINDS.map((kind) => (
              <button
                key={kind}
                type="button"
                className="button button-ghost"
                aria-busy={busy[`remove-${kind}`] || undefined}
                disabled={!mayManage || !hasImage(server, kind) || !!busy[`remove-${kind}`]}
                onClick={() => void run(`remove-${kind}`, () => removeServerImage(server.id, kind, targets))}
              >
                {t(kind === 'icon' ? 'serverSettings.general.removeIcon' : 'serverSettings.general.removeBackground')}
              </button>
            ))}
          </div>
          {IMAGE_KINDS.map((kind) => (
            <input
              key={kind}
              ref={inputs[kind]}
              type="file"
              name={`${kind}File`}
              accept={SERVER_IMAGE_TYPES}
              hidden
              disabled={!mayManage}
              onChange={chosen(kind)}
            />
          ))}
        </div>
      </div>
    </section>
  );
}
