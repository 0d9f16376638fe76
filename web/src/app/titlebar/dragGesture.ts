/** How far the pointer must travel (on either axis) before a press becomes a window drag. */
export const DRAG_THRESHOLD_PX = 4;

export interface Point {
  x: number;
  y: number;
}

/** A press turns into a drag once the pointer moves 4 px or more horizontally or vertically. */
export function passesDragThreshold(origin: Point, current: Point): boolean {
  return Math.abs(current.x - origin.x) >= DRAG_THRESHOLD_PX || Math.abs(current.y - origin.y) >= DRAG_THRESHOLD_PX;
}

/** `MouseEvent.buttons` with only the primary button held. */
export const PRIMARY_BUTTON_ONLY = 1;
