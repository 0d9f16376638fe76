import { useEffect, useMemo, useRef, useState, type KeyboardEvent } from 'react';
import type { Member, Role } from '../../core/api/types';
import { getErrorMessage } from '../../core/http/errorMessage';
import { formatNumber, useTranslation } from '../../core/i18n';
import { useCommunityStore, type MemberDirectoryState } from '../../core/community/communityStore';
import { loadMoreMembers } from '../../core/community/memberDirectoryOperations';
import { presenceLook } from '../../core/presence/presenceRules';
import { toast } from '../../core/toasts/toastStore';
import { useSettingsStore } from '../../core/settings/settingsStore';
import { anchorOf, useMemberPopoutStore } from '../../core/workspace/memberPopoutStore';
import { Avatar } from '../../ui/Avatar';
import { Name } from '../../ui/Name';
import { memberDisplayName } from '../../core/community/memberRules';
import { memberRoleColour } from '../../core/community/colourRules';
import { groupMembers, windowGroups, type MemberGroup } from './memberGrouping';
import { FIRST_RENDERED_MEMBERS, isNearBottom, needsFilling, nextPagingStep, pagingButton } from './memberPaging';
import { useMemberStatus } from '../../core/presence/useMemberStatus';

const NO_MEMBERS: readonly Member[] = [];
const NO_ROLES: readonly Role[] = [];
const NO_PAGING: MemberDirectoryState = { nextCursor: null, loading: false };

async function fetchNextPage(serverId: string) {
  try {
    await loadMoreMembers(serverId);
  } catch (error) {
    toast.error(getErrorMessage(error, 'members.directoryLoadFailed'));
  }
}

/** The right column: the server's members grouped by role and presence, rendered in steps. */
export function MembersPanel({ serverId }: { serverId: string }) {
  const { t } = useTranslation();
  const directory = useCommunityStore((s) => s.memberDirectory[serverId] ?? NO_MEMBERS);
  const paging = useCommunityStore((s) => s.memberDirectoryState[serverId] ?? NO_PAGING);
  const roles = useCommunityStore((s) => s.roles[serverId] ?? NO_ROLES);
  const [rendered, setRendered] = useState(FIRST_RENDERED_MEMBERS);
  const listRef = useRef<HTMLDivElement>(null);

  // Another server starts from the first window again.
  useEffect(() => setRendered(FIRST_RENDERED_MEMBERS), [serverId]);

  const groups = useMemo(() => groupMembers(directory, roles), [directory, roles]);
  const shown = useMemo(() => windowGroups(groups, rendered), [groups, rendered]);
  const pagingInput = {
    rendered: Math.min(rendered, directory.length),
    loaded: directory.length,
    hasNextPage: !!paging.nextCursor,
    loading: paging.loading,
  };
  const complete = !paging.nextCursor && !paging.loading;

  const step = () => {
    const next = nextPagingStep(pagingInput);
    if (next.kind === 'render') setRendered(next.rendered);
    else if (next.kind === 'fetch') void fetchNextPage(serverId);
  };
  const stepRef = useRef(step);
  stepRef.current = step;

  // A list shorter than its viewport has nothing to scroll: it keeps filling itself.
  useEffect(() => {
    const list = listRef.current;
    if (list && needsFilling(list)) stepRef.current();
  }, [shown, paging.loading, paging.nextCursor]);

  const button = pagingButton(pagingInput);

  if (directory.length === 0 && complete) {
    return (
      <aside className="members-panel" aria-label={t('layout.membersAria')}>
        <PanelPlaceholder title={t('members.placeholder.title')} body={t('members.placeholder.body')} />
      </aside>
    );
  }

  return (
    <aside className="members-panel" aria-label={t('layout.membersAria')}>
      <div className="members-scroll" ref={listRef} onScroll={(event) => isNearBottom(event.currentTarget) && step()}>
        {shown.map((group) => (
          <section key={group.key} className="members-group" aria-label={groupTitle(group, t)}>
            <h3 className="members-group-title">
              <Name>{groupTitle(group, t)}</Name>
              {complete && ` — ${formatNumber(groups.find((g) => g.key === group.key)!.members.length)}`}
            </h3>
            <ul className="members-list" role="list">
              {group.members.map((member) => (
                <MemberRow key={member.userId} member={member} roles={roles} serverId={serverId} />
              ))}
            </ul>
          </section>
        ))}
        {button && (
          <button type="button" className="members-more" onClick={step} disabled={button === 'loading'}>
            {t(
              button === 'loading'
                ? 'common.loading'
                : button === 'render'
                  ? 'members.loadMore.render'
                  : 'members.loadMore.fetch',
            )}
          </button>
        )}
      </div>
    </aside>
  );
}

function groupTitle(group: MemberGroup, t: (key: string) => string): string {
  if (group.role) return group.role.name;
  return t(group.key === 'offline' ? 'members.group.offline' : 'members.group.online');
}

function MemberRow({ member, roles, serverId }: { member: Member; roles: readonly Role[]; serverId: string }) {
  const { t } = useTranslation();
  const status = useMemberStatus(member.userId, member.status);
  const locallyMuted = useSettingsStore((s) => (s.localMutedUsersByServer[serverId] ?? []).includes(member.userId));
  const openPopout = useMemberPopoutStore((s) => s.openPopout);
  const name = memberDisplayName(member);
  const colour = memberRoleColour(member, roles);
  const presenceLabel = t(presenceLook(status).labelKey);
  const line = member.isMuted
    ? t('members.status.serverMuted')
    : locallyMuted
      ? t('members.status.localMuted')
      : member.customStatusText || presenceLabel;

  const open = (element: Element) =>
    openPopout({ serverId, userId: member.userId, anchorRect: anchorOf(element), source: 'member-list' });
  const onKeyDown = (event: KeyboardEvent<HTMLLIElement>) => {
    if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      open(event.currentTarget);
    }
  };

  return (
    <li
      className={status === 'offline' ? 'member-row is-offline' : 'member-row'}
      tabIndex={0}
      data-user-id={member.userId}
      onClick={(event) => open(event.currentTarget)}
      onKeyDown={onKeyDown}
    >
      <Avatar name={name} url={member.avatarUrl} size={32} status={status} statusLabel={presenceLabel} />
      <span className="member-row-text">
        <span className="member-row-name ellipsis" style={colour ? { color: colour } : undefined}>
          <Name>{name}</Name>
          {member.isBot && <span className="bot-badge">{t('common.botBadge')}</span>}
        </span>
        <span className="member-row-status ellipsis">{line}</span>
      </span>
    </li>
  );
}

export function PanelPlaceholder({ title, body, kicker }: { title: string; body: string; kicker?: string }) {
  return (
    <div className="panel-placeholder">
      {kicker && <span className="panel-placeholder-kicker">{kicker}</span>}
      <h2 className="panel-placeholder-title">{title}</h2>
      <p className="panel-placeholder-body">{body}</p>
    </div>
  );
}
