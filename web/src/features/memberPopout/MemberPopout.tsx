import { useEffect, useId, useMemo, useRef, useState } from 'react';
import { userApi } from '../../core/api/userApi';
import type { Member, Role } from '../../core/api/types';
import { formatRelativeTime, useTranslation } from '../../core/i18n';
import { compareRolesByRank } from '../../core/permissions/rights';
import { useCommunityStore } from '../../core/community/communityStore';
import { presenceLook } from '../../core/presence/presenceRules';
import { toast } from '../../core/toasts/toastStore';
import { t as translate } from '../../core/i18n';
import { memberDisplayName } from '../../core/community/memberRules';
import { hexColour, hexWithAlpha, memberRoleColour, PLAIN_ROLE_COLOUR } from '../../core/community/colourRules';
import { useMemberStatus } from '../../core/presence/useMemberStatus';
import { Avatar } from '../../ui/Avatar';
import { IconButton } from '../../ui/IconButton';
import { useMemberPopoutStore, type PopoutRequest } from '../../core/workspace/memberPopoutStore';
import { NoteSaver } from './noteSaver';
import { memberPopoutLayout, useAnchoredPosition } from '../../ui/placement';
import { useLightDismiss } from '../../ui/useLightDismiss';
import { Name } from '../../ui/Name';

const NOTE_MAX = 512;
const ROLES_BEFORE_OVERFLOW = 4;
const NO_MEMBERS: readonly Member[] = [];
const NO_ROLES: readonly Role[] = [];

/** The one member popout; drawn only for a member of the server's full list. */
export function MemberPopout() {
  const request = useMemberPopoutStore((s) => s.request);
  const member = useCommunityStore((s) =>
    request ? ((s.members[request.serverId] ?? NO_MEMBERS).find((m) => m.userId === request.userId) ?? null) : null,
  );
  if (!request || !member) return null;
  return <PopoutCard key={`${request.serverId}:${request.userId}`} request={request} member={member} />;
}

function PopoutCard({ request, member }: { request: PopoutRequest; member: Member }) {
  const { t, locale } = useTranslation();
  const titleId = useId();
  const roles = useCommunityStore((s) => s.roles[request.serverId] ?? NO_ROLES);
  const closePopout = useMemberPopoutStore((s) => s.closePopout);
  const status = useMemberStatus(member.userId, member.status);
  const { refs, floatingStyles } = useAnchoredPosition(request.anchorRect, memberPopoutLayout);
  const [showAllRoles, setShowAllRoles] = useState(false);
  const note = useNote(member.userId);

  const memberRoles = useMemo(() => {
    const owned = new Set(member.roleIds);
    return roles.filter((r) => owned.has(r.id) && !r.isSystemDefault).sort(compareRolesByRank);
  }, [member.roleIds, roles]);
  const bannerColour = memberRoleColour(member, roles) ?? '#2b3d66';

  // Closing waits for the pending note save, and only closes if this popout is still the one shown.
  const closeAfterSave = useRef<() => void>(() => undefined);
  closeAfterSave.current = () => {
    void note.flush().then(() => {
      if (useMemberPopoutStore.getState().request === request) closePopout();
    });
  };

  useLightDismiss({ inside: [refs.floating], onDismiss: () => closeAfterSave.current(), alsoOn: ['resize', 'scroll'] });

  const name = memberDisplayName(member);
  const visibleRoles = showAllRoles ? memberRoles : memberRoles.slice(0, ROLES_BEFORE_OVERFLOW);
  const presenceLabel = t(presenceLook(status).labelKey);

  return (
    <div
      ref={refs.setFloating}
      className="member-popout"
      role="dialog"
      aria-labelledby={titleId}
      style={floatingStyles}
    >
      <div
        className="member-popout-banner"
        style={{ background: `linear-gradient(145deg, ${bannerColour} 0%, #111827 55%, #090c14 100%)` }}
      />
      <div className="member-popout-body">
        <div className="member-popout-avatar">
          <Avatar name={name} url={member.avatarUrl} size={72} status={status} statusLabel={presenceLabel} />
        </div>
        <h2 id={titleId} className="member-popout-name">
          <Name>{name}</Name>
          {member.isBot && <span className="bot-badge">{t('common.botBadge')}</span>}
        </h2>
        <p className="member-popout-username">
          @<Name>{member.username}</Name>
        </p>
        <p className="member-popout-meta">
          <span>{presenceLabel}</span>
          <span aria-hidden="true"> · </span>
          <span>{t('members.popout.joined', { time: formatRelativeTime(member.joinedAt, locale) })}</span>
        </p>

        <section className="member-popout-section">
          <h3 className="member-popout-heading">{t('members.popout.roles')}</h3>
          {memberRoles.length === 0 ? (
            <p className="member-popout-empty">{t('members.popout.rolesEmpty')}</p>
          ) : (
            <ul className="role-chips" role="list">
              {visibleRoles.map((role) => (
                <RoleChip key={role.id} role={role} />
              ))}
              {!showAllRoles && memberRoles.length > ROLES_BEFORE_OVERFLOW && (
                <li>
                  <IconButton
                    className="role-chip role-chip-more"
                    label={t('members.popout.moreRoles')}
                    onClick={() => setShowAllRoles(true)}
                  >
                    +{memberRoles.length - ROLES_BEFORE_OVERFLOW}
                  </IconButton>
                </li>
              )}
            </ul>
          )}
        </section>

        <section className="member-popout-section">
          <h3 className="member-popout-heading">
            {t('members.popout.note')}{' '}
            <span className="member-popout-heading-note">{t('members.popout.noteVisibleOnlyToYou')}</span>
          </h3>
          <textarea
            className="member-popout-note"
            value={note.draft}
            maxLength={NOTE_MAX}
            disabled={note.loading}
            placeholder={note.loading ? t('members.popout.noteLoading') : t('members.popout.notePlaceholder')}
            onChange={(event) => note.setDraft(event.target.value.slice(0, NOTE_MAX))}
            onBlur={() => void note.flush()}
            aria-label={t('members.popout.note')}
          />
          <span className="member-popout-counter">
            {note.saving ? t('members.popout.noteSaving') : `${note.draft.length}/${NOTE_MAX}`}
          </span>
        </section>
      </div>
    </div>
  );
}

/** The note of one person: loaded on open, saved on blur and before closing. */
function useNote(userId: string) {
  const [draft, setDraft] = useState('');
  const [loading, setLoading] = useState(true);
  const [saving, setSaving] = useState(false);
  const draftRef = useRef(draft);
  draftRef.current = draft;
  const saver = useMemo(
    () =>
      new NoteSaver({
        save: async (content) => (await userApi.saveNote(userId, content)).content,
        onFailure: () => toast.error(translate('members.popout.noteSaveFailed')),
      }),
    [userId],
  );

  useEffect(() => {
    let live = true;
    userApi
      .getNote(userId)
      .then((answer) => answer.content)
      .catch(() => '')
      .then((content) => {
        if (!live) return;
        saver.setLoaded(content);
        setDraft(content ?? '');
        setLoading(false);
      });
    return () => {
      live = false;
    };
  }, [saver, userId]);

  const flush = async () => {
    if (loading) return;
    setSaving(true);
    const stored = await saver.save(draftRef.current);
    setSaving(false);
    if (stored !== null) setDraft(stored);
  };

  return { draft, setDraft, loading, saving, flush };
}

/** A role of the member; a valid role colour tints the text and, at 40 %, the border. */
function RoleChip({ role }: { role: Role }) {
  const colour = hexColour(role.colorHex);
  const tint = colour ? { borderColor: hexWithAlpha(colour, 0.4) ?? undefined, color: colour } : undefined;
  return (
    <li className="role-chip" style={tint}>
      <span className="role-chip-dot" style={{ background: colour ?? PLAIN_ROLE_COLOUR }} />
      <Name>{role.name}</Name>
    </li>
  );
}
