import { fireEvent, render, screen } from '@testing-library/react';
import { useRef } from 'react';
import { useLightDismiss, type LightDismissOptions } from './useLightDismiss';

type Options = Omit<LightDismissOptions, 'inside' | 'onDismiss'>;

function Popup({ onDismiss, onFieldKey, ...options }: Options & { onDismiss: () => void; onFieldKey?: () => void }) {
  const popup = useRef<HTMLDivElement>(null);
  const toggle = useRef<HTMLButtonElement>(null);
  useLightDismiss({ inside: [popup, toggle], onDismiss, ...options });
  return (
    <>
      <button ref={toggle}>toggle</button>
      <p>elsewhere</p>
      <div ref={popup} data-testid="popup">
        <input aria-label="field" onKeyDown={onFieldKey} />
      </div>
    </>
  );
}

describe('useLightDismiss', () => {
  it.each([
    ['inside the popup', 'field', false],
    ['on the button that toggles it', 'toggle', false],
    ['anywhere else', 'elsewhere', true],
  ])('a press %s closes it: %s', (_where, text, closes) => {
    const onDismiss = vi.fn();
    render(<Popup onDismiss={onDismiss} />);
    const target = text === 'field' ? screen.getByLabelText('field') : screen.getByText(text);
    fireEvent.pointerDown(target);
    expect(onDismiss).toHaveBeenCalledTimes(closes ? 1 : 0);
  });

  it('listens to the press it is told to', () => {
    const onDismiss = vi.fn();
    render(<Popup onDismiss={onDismiss} pressEvent="mousedown" />);
    fireEvent.pointerDown(screen.getByText('elsewhere'));
    expect(onDismiss).not.toHaveBeenCalled();
    fireEvent.mouseDown(screen.getByText('elsewhere'));
    expect(onDismiss).toHaveBeenCalledTimes(1);
  });

  it.each([
    // reach, the focused field hears it, what a document listener added later finds, the window hears it
    ['passOn', true, 'untouched', true],
    ['stopHere', true, 'handled', false],
    ['takeFirst', false, 'nothing', false],
  ] as const)(
    'Escape closes it and, with %s, reaches the field: %s, the document: %s, the window: %s',
    (escape, fieldHears, documentFinds, windowHears) => {
      const onDismiss = vi.fn();
      const onFieldKey = vi.fn();
      const onWindowKey = vi.fn();
      let found = 'nothing';
      render(<Popup onDismiss={onDismiss} onFieldKey={onFieldKey} escape={escape} />);
      const onDocumentKey = (event: KeyboardEvent) => {
        found = event.defaultPrevented ? 'handled' : 'untouched';
      };
      document.addEventListener('keydown', onDocumentKey);
      window.addEventListener('keydown', onWindowKey);
      try {
        fireEvent.keyDown(screen.getByLabelText('field'), { key: 'Escape' });
      } finally {
        document.removeEventListener('keydown', onDocumentKey);
        window.removeEventListener('keydown', onWindowKey);
      }
      expect(onDismiss).toHaveBeenCalledTimes(1);
      expect(onFieldKey).toHaveBeenCalledTimes(fieldHears ? 1 : 0);
      expect(found).toBe(documentFinds);
      expect(onWindowKey).toHaveBeenCalledTimes(windowHears ? 1 : 0);
    },
  );

  it('ignores other keys, and everything while it is not enabled', () => {
    const onDismiss = vi.fn();
    const { rerender } = render(<Popup onDismiss={onDismiss} />);
    fireEvent.keyDown(screen.getByLabelText('field'), { key: 'Enter' });
    rerender(<Popup onDismiss={onDismiss} enabled={false} />);
    fireEvent.keyDown(screen.getByLabelText('field'), { key: 'Escape' });
    fireEvent.pointerDown(screen.getByText('elsewhere'));
    expect(onDismiss).not.toHaveBeenCalled();
  });

  it('closes on the window changes it is told to, but not on a scroll inside', () => {
    const onDismiss = vi.fn();
    render(<Popup onDismiss={onDismiss} alsoOn={['resize', 'scroll']} />);
    fireEvent.scroll(screen.getByTestId('popup'));
    fireEvent.blur(window);
    expect(onDismiss).not.toHaveBeenCalled();
    fireEvent.scroll(screen.getByText('elsewhere'));
    fireEvent(window, new Event('resize'));
    expect(onDismiss).toHaveBeenCalledTimes(2);
  });
});
