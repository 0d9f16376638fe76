import { render, screen } from '@testing-library/react';
import { Field, type FieldProps } from './Field';

function renderField(props: Omit<FieldProps, 'children'>) {
  render(<Field {...props}>{(control) => <input {...control} />}</Field>);
  return screen.getByRole('textbox', { name: 'Name' });
}

describe('Field', () => {
  it.each([
    ['a label only', {}, '', false],
    ['a hint', { hint: 'Shown to everyone' }, 'Shown to everyone', false],
    ['an error', { error: 'Too long' }, 'Too long', true],
    ['a hint and an error', { hint: 'Shown to everyone', error: 'Too long' }, 'Shown to everyone Too long', true],
  ])('names its control and describes it with %s', (_case, extra, description, invalid) => {
    const control = renderField({ label: 'Name', ...extra });
    expect(control).toHaveAccessibleDescription(description);
    expect(control.getAttribute('aria-invalid')).toBe(invalid ? 'true' : null);
  });

  it('keeps the id it is given, so forms found by id stay found', () => {
    const control = renderField({ label: 'Name', id: 'login-username', hint: 'Letters and digits' });
    expect(control).toHaveAttribute('id', 'login-username');
    expect(control).toHaveAttribute('aria-describedby', 'login-username-hint');
  });

  it('announces the error', () => {
    renderField({ label: 'Name', error: 'Too long' });
    expect(screen.getByRole('alert')).toHaveTextContent('Too long');
  });
});
