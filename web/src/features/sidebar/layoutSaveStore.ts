import { create } from '../../core/store';

interface LayoutSaveState {
  /** Server id → a layout save is on its way (no new drag starts meanwhile). */
  saving: Record<string, boolean>;
  setSaving(serverId: string, saving: boolean): void;
}

export const useLayoutSaveStore = create<LayoutSaveState>()((set) => ({
  saving: {},
  setSaving: (serverId, saving) =>
    set((state) =>
      Boolean(state.saving[serverId]) === saving ? state : { saving: { ...state.saving, [serverId]: saving } },
    ),
}));
