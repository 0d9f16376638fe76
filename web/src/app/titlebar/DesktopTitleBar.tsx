import { useRef, type MouseEvent } from 'react';
import { platform } from '../../core/platform';
import { passesDragThreshold, PRIMARY_BUTTON_ONLY, type Point } from './dragGesture';
import { useWindowMaximized } from './useWindowMaximized';
import { IconButton } from '../../ui/IconButton';
import { useTranslation } from '../../core/i18n';
import './titlebar.css';

const ignore = () => undefined;

/** The window's own title bar (the shell's window has no native frame). */
export function DesktopTitleBar() {
  const { t } = useTranslation();
  const appWindow = platform.window.isAppWindow;
  const [isMaximized, refreshMaximized] = useWindowMaximized(appWindow);
  const pressedAt = useRef<Point | null>(null);

  const toggleMaximize = () => {
    platform.window.toggleMaximize().then(refreshMaximized, ignore);
  };

  const dragHandlers = appWindow
    ? {
        onMouseDown: (event: MouseEvent) => {
          if (event.button === 0) pressedAt.current = { x: event.clientX, y: event.clientY };
        },
        onMouseMove: (event: MouseEvent) => {
          const origin = pressedAt.current;
          if (!origin || event.buttons !== PRIMARY_BUTTON_ONLY) return;
          if (!passesDragThreshold(origin, { x: event.clientX, y: event.clientY })) return;
          pressedAt.current = null;
          event.preventDefault();
          platform.window.startDragging().catch(ignore);
        },
        onMouseUp: () => {
          pressedAt.current = null;
        },
        onMouseLeave: () => {
          pressedAt.current = null;
        },
        onDoubleClick: (event: MouseEvent) => {
          pressedAt.current = null;
          event.preventDefault();
          toggleMaximize();
        },
      }
    : {};

  return (
    <header className="desktop-titlebar">
      <div className="desktop-titlebar-brand" {...dragHandlers}>
        <span className="desktop-titlebar-mark" aria-hidden="true">
          <span className="desktop-titlebar-mark-core" />
          <span className="desktop-titlebar-mark-orbit desktop-titlebar-mark-orbit-a" />
          <span className="desktop-titlebar-mark-orbit desktop-titlebar-mark-orbit-b" />
        </span>
        <span className="desktop-titlebar-copy">
          <strong>Korvath</strong>
        </span>
      </div>
      <div className="desktop-titlebar-drag" {...dragHandlers} />
      {appWindow && (
        <div className="desktop-titlebar-controls">
          <WindowButton
            label={t('app.window.minimize')}
            glyph="is-minimize"
            onClick={() => platform.window.minimize()}
          />
          <WindowButton
            label={t(isMaximized ? 'app.window.restore' : 'app.window.maximize')}
            glyph={isMaximized ? 'is-restore' : 'is-maximize'}
            onClick={async () => toggleMaximize()}
          />
          <WindowButton label={t('common.close')} glyph="is-close" onClick={() => platform.window.close()} />
        </div>
      )}
    </header>
  );
}

interface WindowButtonProps {
  label: string;
  glyph: 'is-minimize' | 'is-maximize' | 'is-restore' | 'is-close';
  onClick: () => Promise<void>;
}

function WindowButton({ label, glyph, onClick }: WindowButtonProps) {
  const className = glyph === 'is-close' ? 'desktop-titlebar-control is-close' : 'desktop-titlebar-control';
  return (
    <IconButton className={className} label={label} onClick={() => void onClick().catch(ignore)}>
      <span className={`desktop-titlebar-glyph ${glyph}`} aria-hidden="true" />
    </IconButton>
  );
}
