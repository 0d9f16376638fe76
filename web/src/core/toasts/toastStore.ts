import { create } from '../store';

export type ToastType = 'success' | 'error' | 'info';

export interface Toast {
  id: string;
  message: string;
  type: ToastType;
}

/** How long a toast stays before it removes itself. */
export const TOAST_LIFETIME_MS = 4000;

interface ToastState {
  /** Visible toasts, oldest first. */
  toasts: Toast[];
  /** Appends a toast and schedules its removal; returns its id. */
  add: (message: string, type?: ToastType) => string;
  /** Removes a toast at once (clicking a toast does this). */
  remove: (id: string) => void;
}

function newToastId(existing: Toast[]): string {
  let id: string;
  do id = Math.random().toString(36).slice(2, 10);
  while (!id || existing.some((toast) => toast.id === id));
  return id;
}

export const useToastStore = create<ToastState>()((set, get) => ({
  toasts: [],
  add: (message, type = 'info') => {
    const id = newToastId(get().toasts);
    set((state) => ({ toasts: [...state.toasts, { id, message, type }] }));
    setTimeout(() => get().remove(id), TOAST_LIFETIME_MS);
    return id;
  },
  remove: (id) => {
    const { toasts } = get();
    if (!toasts.some((toast) => toast.id === id)) return;
    set({ toasts: toasts.filter((toast) => toast.id !== id) });
  },
}));

/** Shortcuts for code outside views: `toast.error(mapErrorMessage(err, ...))`. */
export const toast = {
  success: (message: string) => useToastStore.getState().add(message, 'success'),
  error: (message: string) => useToastStore.getState().add(message, 'error'),
  info: (message: string) => useToastStore.getState().add(message, 'info'),
};
