import { useTranslation } from '../../core/i18n';
import { Menu, MenuItem } from '../../ui/Menu';
import type { Point } from '../../ui/placement';

interface SaveMenuProps {
  position: Point;
  /** Names the menu: what would be saved. */
  label: string;
  onSave(): void;
  onClose(): void;
}

/** The context menu of media: one entry, "Save". */
export function SaveMenu({ position, label, onSave, onClose }: SaveMenuProps) {
  const { t } = useTranslation();
  return (
    <Menu anchor={position} label={label} onClose={onClose}>
      <MenuItem onSelect={onSave}>{t('timeline.media.save')}</MenuItem>
    </Menu>
  );
}
