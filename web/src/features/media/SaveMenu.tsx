import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import { createPortal } from 'react-dom';
import { useTranslation } from '../../core/i18n';
import { keepInside } from '../../ui/menuPlacement';

interface SaveMenuProps {
  position: { x: number; y: number };
  onSave(): void;
  onClose(): void;
}

/** The one-entry context menu of media: "Save". Closes on Escape, outside presses and scrolling. */
export function SaveMenu({ position, onSave, onClose }: SaveMenuProps) {
  const { t } = useTranslation();
  const ref = useRef<HTMLDivElement>(null);
  const [placed, setPlaced] = useState(position);

  useLayoutEffect(() => {
    const box = ref.current?.getBoundingClientRect();
    if (box) setPlaced(keepInside(position, box, { width: window.innerWidth, height: window.innerHeight }));
    ref.current?.querySelector('button')?.focus();
  }, [position]);

  useEffect(() => {
    const onPointer = (event: PointerEvent) => {
      if (!ref.current?.contains(event.target as Node)) onClose();
    };
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') onClose();
    };
    document.addEventListener('pointerdown', onPointer, true);
    document.addEventListener('keydown', onKey);
    window.addEventListener('blur', onClose);
    return () => {
      document.removeEventListener('pointerdown', onPointer, true);
      document.removeEventListener('keydown', onKey);
      window.removeEventListener('blur', onClose);
    };
  }, [onClose]);

  return createPortal(
    <div ref={ref} className="media-menu" role="menu" style={{ left: placed.x, top: placed.y }}>
      <button
        type="button"
        role="menuitem"
        className="media-menu-item"
        onClick={() => {
          onClose();
          onSave();
        }}
      >
        {t('timeline.media.save')}
      </button>
    </div>,
    document.body,
  );
}
