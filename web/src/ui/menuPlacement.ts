export interface Point {
  x: number;
  y: number;
}

export interface Box {
  width: number;
  height: number;
}

/** Keeps a menu of the given size, opened at a point, inside the window with a margin. */
export function keepInside(point: Point, menu: Box, viewport: Box, margin = 8): Point {
  const clampAxis = (value: number, size: number, room: number) => Math.max(margin, Math.min(value, room - size - margin));
  return { x: clampAxis(point.x, menu.width, viewport.width), y: clampAxis(point.y, menu.height, viewport.height) };
}

/** A submenu opens to the left when it would pass the window's right edge. */
export function submenuSide(menuX: number, menuWidth: number, submenuWidth: number, viewportWidth: number, margin = 12): 'left' | 'right' {
  return menuX + menuWidth + submenuWidth > viewportWidth - margin ? 'left' : 'right';
}
