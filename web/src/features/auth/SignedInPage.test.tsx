import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { setLocalePreference } from '../../core/i18n';
import { useAuthStore } from '../../core/session/authStore';
import { readToken, resetCredentialStoreForTests } from '../../core/session/credentialStore';
import { SignedInPage } from './SignedInPage';

beforeEach(() => {
  resetCredentialStoreForTests();
  setLocalePreference('en');
});
afterAll(() => setLocalePreference('system'));

it('names the signed-in user and signs out', async () => {
  useAuthStore.getState().setAuth({ id: 'u1', username: 'ada', displayName: 'Ada' } as never, 'acc', 'ref');
  render(<SignedInPage />);
  expect(screen.getByRole('heading', { name: 'Signed in as Ada' })).toBeInTheDocument();

  await userEvent.setup().click(screen.getByRole('button', { name: 'Sign out' }));

  await vi.waitFor(() => expect(useAuthStore.getState().isAuthenticated).toBe(false));
  expect(readToken('accessToken')).toBeNull();
  expect(localStorage.getItem('user')).toBeNull();
});
