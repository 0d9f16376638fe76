import { TOAST_LIFETIME_MS, toast, useToastStore } from './toastStore';

beforeEach(() => {
  vi.useFakeTimers();
  useToastStore.setState({ toasts: [] });
});
afterEach(() => vi.useRealTimers());

describe('toast store', () => {
  it('appends toasts in order with their type, info by default', () => {
    toast.error('broken');
    toast.success('done');
    useToastStore.getState().add('note');
    expect(useToastStore.getState().toasts.map(({ message, type }) => [message, type])).toEqual([
      ['broken', 'error'],
      ['done', 'success'],
      ['note', 'info'],
    ]);
    const ids = useToastStore.getState().toasts.map((t) => t.id);
    expect(new Set(ids).size).toBe(3);
    ids.forEach((id) => expect(id).toMatch(/^[0-9a-z]+$/));
  });

  it('removes each toast after its lifetime', () => {
    toast.info('first');
    vi.advanceTimersByTime(1000);
    toast.info('second');
    vi.advanceTimersByTime(TOAST_LIFETIME_MS - 1000);
    expect(useToastStore.getState().toasts.map((t) => t.message)).toEqual(['second']);
    vi.advanceTimersByTime(1000);
    expect(useToastStore.getState().toasts).toEqual([]);
  });

  it('removes a toast at once on request, and its timer then does nothing', () => {
    const id = toast.info('bye');
    const before = useToastStore.getState();
    useToastStore.getState().remove('unknown');
    expect(useToastStore.getState()).toBe(before);
    useToastStore.getState().remove(id);
    expect(useToastStore.getState().toasts).toEqual([]);
    expect(() => vi.advanceTimersByTime(TOAST_LIFETIME_MS)).not.toThrow();
  });
});
