import type { AnchorRect } from '../core/workspace/memberPopoutStore';

export interface Size {
  width: number;
  height: number;
}


/** Before it is measured the popout counts as this large. */
export const DEFAULT_POPOUT_SIZE: Size = { width: 340, height: 440 };
const EDGE = 16;
const GAP = 18;
const LIFT = 24;

const clamp = (value: number, min: number, max: number) => Math.max(min, Math.min(value, Math.max(min, max)));

/** Beside the anchor (right if it fits, else left), a little above it, always inside the window. */
export function placePopout(anchor: AnchorRect, size: Size, viewport: Size): { top: number; left: number } {
  const top = clamp(anchor.top - LIFT, EDGE, viewport.height - size.height - EDGE);
  const right = anchor.right + GAP;
  const left =
    right + size.width <= viewport.width - EDGE
      ? right
      : clamp(anchor.left - size.width - GAP, EDGE, viewport.width - size.width - EDGE);
  return { top, left };
}
