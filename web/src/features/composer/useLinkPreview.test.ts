import { act, renderHook } from '@testing-library/react';
import { linkPreviewApi } from '../../core/api/linkPreviewApi';
import { useLinkPreview } from './useLinkPreview';

const preview = (url: string) => ({ url, title: url, description: null, siteName: null, imageUrl: null });

describe('link preview while typing', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => {
    vi.useRealTimers();
    vi.restoreAllMocks();
  });

  it('resolves 350 ms after the text settles and cancels the request a newer text outran', async () => {
    const signals: AbortSignal[] = [];
    let answer: ((value: ReturnType<typeof preview>) => void) | null = null;
    const resolve = vi.spyOn(linkPreviewApi, 'resolve').mockImplementation((url, signal) => {
      signals.push(signal!);
      return new Promise((done) => (answer = () => done(preview(url))));
    });
    const { result, rerender } = renderHook(({ text }) => useLinkPreview(text, true), {
      initialProps: { text: 'see https://a.test' },
    });
    await act(async () => vi.advanceTimersByTime(349));
    rerender({ text: 'see https://a.test now' });
    await act(async () => vi.advanceTimersByTime(349));
    expect(resolve).not.toHaveBeenCalled();
    await act(async () => vi.advanceTimersByTime(1));
    expect(resolve).toHaveBeenCalledTimes(1);
    expect(result.current.loading).toBe(true);

    rerender({ text: 'see https://a.test now!' });
    expect(signals[0]!.aborted).toBe(true);
    await act(async () => vi.advanceTimersByTime(350));
    await act(async () => answer!(preview('https://a.test')));
    expect(result.current).toMatchObject({ loading: false, preview: { url: 'https://a.test' } });
  });

  it('stops resolving a dismissed link until another link is typed', async () => {
    const resolve = vi.spyOn(linkPreviewApi, 'resolve').mockImplementation(async (url) => preview(url));
    const { result, rerender } = renderHook(({ text }) => useLinkPreview(text, true), {
      initialProps: { text: 'https://a.test' },
    });
    await act(async () => vi.advanceTimersByTime(400));
    act(() => result.current.dismiss());
    rerender({ text: 'https://a.test more' });
    await act(async () => vi.advanceTimersByTime(400));
    expect(resolve).toHaveBeenCalledTimes(1);
    expect(result.current.dismissed).toBe(true);

    rerender({ text: 'https://b.test' });
    await act(async () => vi.advanceTimersByTime(400));
    expect(resolve).toHaveBeenCalledTimes(2);
    expect(result.current.dismissed).toBe(false);
    expect(result.current.preview?.url).toBe('https://b.test');
  });

  it('is off in command mode and after a failed resolve shows nothing', async () => {
    vi.spyOn(linkPreviewApi, 'resolve').mockRejectedValue(new Error('down'));
    const { result, rerender } = renderHook(({ enabled }) => useLinkPreview('https://a.test', enabled), {
      initialProps: { enabled: true },
    });
    await act(async () => vi.advanceTimersByTime(400));
    expect(result.current).toMatchObject({ preview: null, loading: false });
    rerender({ enabled: false });
    expect(result.current.url).toBeNull();
  });
});
