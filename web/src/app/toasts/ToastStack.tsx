import { useToastStore, type ToastType } from '../../core/toasts/toastStore';
import './toasts.css';

const ICON_TEXT: Record<ToastType, string> = { success: 'OK', error: '!', info: 'i' };

/** Short messages in the corner; a click dismisses one early. */
export function ToastStack() {
  const toasts = useToastStore((state) => state.toasts);
  const remove = useToastStore((state) => state.remove);
  return (
    <div className="toast-stack" aria-live="polite">
      {toasts.map((toast) => (
        <div key={toast.id} className={`toast toast-${toast.type}`} onClick={() => remove(toast.id)}>
          <span className="toast-icon" aria-hidden="true">
            {ICON_TEXT[toast.type]}
          </span>
          <span className="toast-message">{toast.message}</span>
        </div>
      ))}
    </div>
  );
}
