import type { ServerCommand } from '../../core/api/types';
import { useTranslation } from '../../core/i18n';
import { commandSyntax } from './logic/slashCommands';
import { Name } from '../../ui/Name';

interface Props {
  commands: readonly ServerCommand[];
  selected: number;
  onPick(command: ServerCommand): void;
  onHover(index: number): void;
}

function CommandIcon({ command }: { command: ServerCommand }) {
  if (command.botAvatarUrl) return <img className="composer-command-icon" src={command.botAvatarUrl} alt="" />;
  return (
    <span className="composer-command-icon" aria-hidden="true">
      {(command.name[0] ?? '/').toUpperCase()}
    </span>
  );
}

export function SlashCommandList({ commands, selected, onPick, onHover }: Props) {
  const { t } = useTranslation();
  return (
    <div className="composer-popover composer-suggestions">
      <div className="composer-popover-title">{t('chat.slashSuggestions.title')}</div>
      <ul role="listbox" aria-label={t('chat.slashSuggestions.aria')}>
        {commands.map((command, index) => (
          <li
            key={command.id}
            role="option"
            aria-selected={index === selected}
            className={`composer-suggestion composer-command${index === selected ? ' is-selected' : ''}`}
            onPointerDown={(event) => {
              event.preventDefault();
              onPick(command);
            }}
            onPointerEnter={() => onHover(index)}
          >
            <CommandIcon command={command} />
            <span className="composer-command-main">
              <span className="composer-suggestion-name">/{command.name}</span>
              <span className="composer-suggestion-meta">
                <Name>{command.botDisplayName}</Name>
              </span>
              <code className="composer-command-syntax">{commandSyntax(command)}</code>
              <span className="composer-command-description">{command.description}</span>
            </span>
          </li>
        ))}
      </ul>
    </div>
  );
}

/** Above the field while a typed command is resolved. */
export function CommandBar({ command }: { command: ServerCommand }) {
  return (
    <div className="composer-bar composer-command-bar">
      <CommandIcon command={command} />
      <strong className="composer-bar-author">
        <Name>{command.botDisplayName}</Name>
      </strong>
      <code className="composer-command-syntax">{commandSyntax(command)}</code>
      <span className="composer-bar-text ellipsis">{command.description}</span>
    </div>
  );
}
