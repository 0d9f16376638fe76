import { act, fireEvent, render, screen } from '@testing-library/react';
import { toast, useToastStore } from '../../core/toasts/toastStore';
import { ToastStack } from './ToastStack';

beforeEach(() => useToastStore.setState({ toasts: [] }));

describe('ToastStack', () => {
  it('shows each toast as text with its icon and removes it on click', () => {
    render(<ToastStack />);
    act(() => {
      toast.error('<b>not html</b>');
      toast.success('Saved');
    });
    expect(screen.getByText('<b>not html</b>').previousSibling).toHaveTextContent('!');
    expect(screen.getByText('Saved').previousSibling).toHaveTextContent('OK');
    fireEvent.click(screen.getByText('Saved'));
    expect(screen.queryByText('Saved')).toBeNull();
    expect(useToastStore.getState().toasts).toHaveLength(1);
  });
});
