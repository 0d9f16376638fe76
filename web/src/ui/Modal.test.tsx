import { useState } from 'react';
import { fireEvent, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { Modal, type DismissReason } from './Modal';

function Harness({ busy = false, onDismiss }: { busy?: boolean; onDismiss: (reason: DismissReason) => void }) {
  const [open, setOpen] = useState(false);
  return (
    <>
      <button onClick={() => setOpen(true)}>opener</button>
      {open && (
        <Modal
          labelledBy="t"
          busy={busy}
          onDismiss={(reason) => {
            onDismiss(reason);
            setOpen(false);
          }}
        >
          <h2 id="t">Title</h2>
          <button>one</button>
          <button disabled>skipped</button>
          <button>two</button>
        </Modal>
      )}
    </>
  );
}

async function openDialog(props: { busy?: boolean } = {}) {
  const onDismiss = vi.fn();
  const user = userEvent.setup();
  render(<Harness {...props} onDismiss={onDismiss} />);
  await user.click(screen.getByText('opener'));
  return { onDismiss, user };
}

describe('Modal', () => {
  it('is a labelled modal dialog that takes focus and gives it back on close', async () => {
    const { user } = await openDialog();
    expect(screen.getByRole('dialog', { name: 'Title' })).toHaveAttribute('aria-modal', 'true');
    expect(screen.getByText('one')).toHaveFocus();
    await user.keyboard('{Escape}');
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(screen.getByText('opener')).toHaveFocus();
  });

  it('keeps Tab and Shift+Tab inside the dialog', async () => {
    const { user } = await openDialog();
    await user.tab();
    expect(screen.getByText('two')).toHaveFocus();
    await user.tab();
    expect(screen.getByText('one')).toHaveFocus();
    await user.tab({ shift: true });
    expect(screen.getByText('two')).toHaveFocus();
  });

  it('closes on a backdrop click but not on a click inside', async () => {
    const { onDismiss, user } = await openDialog();
    await user.click(screen.getByText('Title'));
    expect(onDismiss).not.toHaveBeenCalled();
    // A press inside that is released over the backdrop is not a dismissal either.
    const backdrop = screen.getByRole('dialog').parentElement!;
    fireEvent.mouseDown(screen.getByText('one'));
    fireEvent.click(backdrop);
    expect(onDismiss).not.toHaveBeenCalled();
    await user.click(backdrop);
    expect(onDismiss).toHaveBeenCalledWith('backdrop');
  });

  it('ignores the backdrop while busy but still reports Escape', async () => {
    const { onDismiss, user } = await openDialog({ busy: true });
    await user.click(screen.getByRole('dialog').parentElement!);
    expect(onDismiss).not.toHaveBeenCalled();
    await user.keyboard('{Escape}');
    expect(onDismiss).toHaveBeenCalledWith('escape');
  });

  it('lets only the innermost of nested dialogs answer Escape', async () => {
    const outer = vi.fn();
    const inner = vi.fn();
    render(
      <Modal labelledBy="o" onDismiss={outer}>
        <h2 id="o">Outer</h2>
        <Modal labelledBy="i" onDismiss={inner}>
          <h2 id="i">Inner</h2>
          <button>inner button</button>
        </Modal>
      </Modal>,
    );
    await userEvent.keyboard('{Escape}');
    expect(inner).toHaveBeenCalledTimes(1);
    expect(outer).not.toHaveBeenCalled();
  });
});
