import { create } from '../store';

/** A screen rectangle, as `getBoundingClientRect` gives it. */
export interface AnchorRect {
  top: number;
  left: number;
  right: number;
  bottom: number;
}

export type PopoutSource = 'member-list' | 'message-author' | 'message-mention';

export interface PopoutRequest {
  serverId: string;
  userId: string;
  /** The screen rectangle of what opened it. */
  anchorRect: AnchorRect;
  source: PopoutSource;
}

interface MemberPopoutState {
  /** At most one popout is open. */
  request: PopoutRequest | null;
  openPopout(request: PopoutRequest): void;
  closePopout(): void;
}

export const useMemberPopoutStore = create<MemberPopoutState>()((set, get) => ({
  request: null,
  openPopout: (request) => set({ request }),
  closePopout: () => {
    if (get().request) set({ request: null });
  },
}));

/** The rectangle of an element as the popout anchors to it. */
export const anchorOf = (element: Element): AnchorRect => {
  const { top, left, right, bottom } = element.getBoundingClientRect();
  return { top, left, right, bottom };
};
