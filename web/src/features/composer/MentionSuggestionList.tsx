import type { Role } from '../../core/api/types';
import { useTranslation } from '../../core/i18n';
import { Avatar } from '../../ui/Avatar';
import { hexColour, memberRoleColour, PLAIN_ROLE_COLOUR } from '../../core/community/colourRules';
import type { MentionSuggestion } from './logic/mentionSuggestions';
import { Name } from '../../ui/Name';

interface Props {
  items: readonly MentionSuggestion[];
  selected: number;
  roles: readonly Role[];
  onPick(item: MentionSuggestion): void;
  onHover(index: number): void;
  id: string;
}

/** The "@" popover: users first, then roles; a pointer press inserts without taking focus. */
export function MentionSuggestionList({ items, selected, roles, onPick, onHover, id }: Props) {
  const { t } = useTranslation();
  const users = items.filter((item) => item.kind === 'user');
  const roleItems = items.filter((item) => item.kind === 'role');
  const row = (item: MentionSuggestion) => {
    const index = items.indexOf(item);
    const isSelected = index === selected;
    return (
      <li
        key={`${item.kind}:${item.id}`}
        id={`${id}-${index}`}
        role="option"
        aria-selected={isSelected}
        className={`composer-suggestion${isSelected ? ' is-selected' : ''}`}
        onPointerDown={(event) => {
          event.preventDefault();
          onPick(item);
        }}
        onPointerEnter={() => onHover(index)}
      >
        {item.kind === 'user' ? (
          <>
            <Avatar
              name={item.label}
              url={item.member.avatarUrl}
              size={24}
              status={String(item.member.status ?? 'offline')}
            />
            <span
              className="composer-suggestion-name"
              style={{ color: memberRoleColour(item.member, roles) ?? undefined }}
            >
              <Name>{item.label}</Name>
            </span>
            <span className="composer-suggestion-meta">
              @<Name>{item.member.username}</Name>
            </span>
          </>
        ) : (
          <>
            <span
              className="composer-role-dot"
              style={{ background: hexColour(item.role.colorHex, PLAIN_ROLE_COLOUR) }}
              aria-hidden="true"
            />
            <span className="composer-suggestion-name">{item.label}</span>
            <span className="composer-suggestion-meta">{t('mentions.roleTypeLabel')}</span>
          </>
        )}
      </li>
    );
  };
  return (
    <div className="composer-popover composer-suggestions">
      <ul role="listbox" id={id} aria-label={t('mentions.suggestions.aria')}>
        {users.length > 0 && (
          <li role="presentation" className="composer-suggestion-section">
            {t('mentions.section.users')}
          </li>
        )}
        {users.map(row)}
        {roleItems.length > 0 && (
          <li role="presentation" className="composer-suggestion-section">
            {t('mentions.section.roles')}
          </li>
        )}
        {roleItems.map(row)}
      </ul>
    </div>
  );
}
