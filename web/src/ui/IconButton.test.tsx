import { fireEvent, render, screen } from '@testing-library/react';
import { IconButton } from './IconButton';

describe('IconButton', () => {
  it('is named by its label, shows it as the tooltip and never submits its form', () => {
    const submit = vi.fn();
    const click = vi.fn();
    render(
      <form onSubmit={submit}>
        <IconButton label="Remove" onClick={click}>
          ×
        </IconButton>
      </form>,
    );
    const button = screen.getByRole('button', { name: 'Remove' });
    expect(button).toHaveAttribute('title', 'Remove');
    fireEvent.click(button);
    expect(click).toHaveBeenCalledTimes(1);
    expect(submit).not.toHaveBeenCalled();
  });

  it('keeps a tooltip that says more than the name', () => {
    render(
      <IconButton label="Who reacted with 👍" title="Who reacted">
        ☺
      </IconButton>,
    );
    expect(screen.getByRole('button', { name: 'Who reacted with 👍' })).toHaveAttribute('title', 'Who reacted');
  });
});
