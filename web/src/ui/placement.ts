import {
  autoUpdate,
  detectOverflow,
  flip,
  offset,
  shift,
  useFloating,
  type Middleware,
  type Placement,
  type Strategy,
  type VirtualElement,
} from '@floating-ui/react';
import { useLayoutEffect } from 'react';
import type { AnchorRect } from '../core/workspace/memberPopoutStore';

export interface Point {
  x: number;
  y: number;
}

/** What a floating element is placed against: the pointer, a remembered rectangle or a live element. */
export type Anchor = Point | AnchorRect | Element;

/** Where one kind of floating element goes. */
export interface Layout {
  placement: Placement;
  strategy: Strategy;
  middleware: Middleware[];
}

const MENU_MARGIN = 8;
const keepMenuInsideWindow = shift({ padding: MENU_MARGIN, crossAxis: true });

/** A context menu: at the pointer, moved only as far as it takes to stay 8px inside the window. */
export const menuAtPointLayout: Layout = {
  placement: 'bottom-start',
  strategy: 'fixed',
  middleware: [keepMenuInsideWindow],
};

/** A menu button's menu: under the button, above it when there is no room below, inside the window. */
export const menuUnderElementLayout: Layout = {
  placement: 'bottom-start',
  strategy: 'fixed',
  middleware: [offset(6), flip({ padding: MENU_MARGIN }), keepMenuInsideWindow],
};

/** A submenu: beside its menu, on the left when it would come within 12px of the window's right edge. */
export const submenuLayout: Layout = {
  placement: 'right-start',
  strategy: 'fixed',
  middleware: [flip({ padding: 12, crossAxis: false, fallbackPlacements: ['left-start'] })],
};

const POPOUT_EDGE = 16;

/** Right of the anchor when the popout fits there, otherwise left of it, even when that does not fit either. */
const rightElseLeft: Middleware = {
  name: 'rightElseLeft',
  async fn(state) {
    if (state.placement !== 'right-start') return {};
    const overflow = await detectOverflow(state, { padding: POPOUT_EDGE });
    return overflow.right > 0 ? { reset: { placement: 'left-start' } } : {};
  },
};

/** The member popout: 18px beside its anchor, 24px above its top, 16px inside the window. */
export const memberPopoutLayout: Layout = {
  placement: 'right-start',
  strategy: 'fixed',
  middleware: [
    offset({ mainAxis: 18, crossAxis: -24 }),
    rightElseLeft,
    shift({ padding: POPOUT_EDGE, crossAxis: true }),
  ],
};

/** The reaction picker: above its button, ending where the button ends; below it when there is no room above. */
export const reactionPickerLayout: Layout = {
  placement: 'top-end',
  strategy: 'absolute',
  middleware: [offset(8), flip({ padding: 8 }), shift({ padding: 8 })],
};

function virtualElement(anchor: Point | AnchorRect): VirtualElement {
  const { top, left, right, bottom } =
    'x' in anchor ? { top: anchor.y, left: anchor.x, right: anchor.x, bottom: anchor.y } : anchor;
  const rect = { x: left, y: top, top, left, right, bottom, width: right - left, height: bottom - top };
  return { getBoundingClientRect: () => rect };
}

/**
 * Places a floating element against its anchor by a layout and keeps it there while it is shown.
 * It is moved by left and top rather than a transform, so opening animations (transforms) start in place.
 * `onOpenChange` hears focus managers that close it.
 */
export function useAnchoredPosition(anchor: Anchor | null, layout: Layout, onOpenChange?: (open: boolean) => void) {
  const floating = useFloating({
    ...layout,
    open: true,
    onOpenChange,
    transform: false,
    whileElementsMounted: autoUpdate,
  });
  const { refs } = floating;
  useLayoutEffect(() => {
    if (anchor instanceof Element) refs.setReference(anchor);
    else if (anchor) refs.setPositionReference(virtualElement(anchor));
  }, [anchor, refs]);
  return floating;
}
