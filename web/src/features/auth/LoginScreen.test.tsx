import { act, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { api } from '../../core/http/apiClient';
import { fakeAdapter, type FakeHandler } from '../../core/http/fakeAdapter.testing';
import { setLocalePreference } from '../../core/i18n';
import { useAuthStore } from '../../core/session/authStore';
import { resetCredentialStoreForTests } from '../../core/session/credentialStore';
import { noteSessionEnded } from '../../core/session/sessionEndNotice';
import { LoginScreen } from './LoginScreen';

const catalog = {
  documents: [
    {
      slug: 'terms',
      version: '4',
      title: 'Terms of Service',
      summary: 'How the service may be used.',
      eyebrow: 'Legal',
      updatedAt: '2025-03-01',
      requiredForRegistration: true,
      sections: [{ title: 'Accounts', paragraphs: ['One person, one account.'], bullets: ['Be kind'] }],
    },
    {
      slug: 'newsletter',
      version: '1',
      title: 'Newsletter',
      summary: '',
      eyebrow: '',
      updatedAt: '2025-01-01',
      requiredForRegistration: false,
      sections: [],
    },
  ],
};

const session = { accessToken: 'acc', refreshToken: 'ref', user: { id: 'u1', username: 'ada', displayName: 'Ada' } };

function serve(handler: FakeHandler) {
  const fake = fakeAdapter(handler);
  api.defaults.adapter = fake.adapter;
  return fake.requests;
}

const jsonOf = (data: unknown) => (typeof data === 'string' ? JSON.parse(data) : data);

beforeEach(() => {
  resetCredentialStoreForTests();
  setLocalePreference('en');
  useAuthStore.setState({ user: null, isAuthenticated: false });
});
afterAll(() => setLocalePreference('system'));

describe('login screen', () => {
  it('registers with the accepted agreements and signs in', async () => {
    const user = userEvent.setup();
    const requests = serve((request) => {
      if (request.url === '/legal/catalog') return { status: 200, data: catalog };
      if (request.url === '/auth/register') return { status: 200, data: session };
      return { status: 404 };
    });
    render(<LoginScreen />);
    expect(screen.getByText('v0.1.9')).toBeInTheDocument();

    await user.click(screen.getByRole('button', { name: 'Register' }));
    expect(screen.getByRole('heading', { name: 'Create your Korvath account' })).toBeInTheDocument();
    const tick = await screen.findByRole('checkbox', { name: 'Terms of Service' });
    expect(screen.queryByText('Newsletter')).not.toBeInTheDocument();
    expect(screen.getByText('Version: 2025-03-01')).toBeInTheDocument();

    await user.type(screen.getByLabelText('Username', { exact: false }), 'Ada.Lovelace');
    await user.type(screen.getByLabelText('Display name'), ' Ada ');
    await user.type(screen.getByLabelText('Email'), 'ada@example.com');
    await user.type(screen.getByLabelText('Password'), 'analytical');

    await user.click(screen.getByRole('button', { name: 'Create account' }));
    expect(await screen.findByRole('alert')).toHaveTextContent(
      'You must accept every current agreement to complete registration.',
    );

    await user.click(tick);
    await user.click(screen.getByRole('button', { name: 'Create account' }));

    await vi.waitFor(() => expect(useAuthStore.getState().isAuthenticated).toBe(true));
    const register = requests.find((request) => request.url === '/auth/register')!;
    expect(jsonOf(register.data)).toEqual({
      username: 'ada.lovelace',
      displayName: 'Ada',
      email: 'ada@example.com',
      password: 'analytical',
      acceptedLegalDocuments: [{ slug: 'terms', version: '4' }],
    });
    expect(useAuthStore.getState().user).toMatchObject({ id: 'u1' });
  });

  it('says that the session ended when the service refused it, until the next sign-in', async () => {
    serve(() => ({ status: 200, data: session }));
    noteSessionEnded();
    const { unmount } = render(<LoginScreen />);
    expect(screen.getByRole('status')).toHaveTextContent('Your session has expired. Please sign in again.');
    await userEvent.type(screen.getByLabelText('Username or email'), 'ada');
    await userEvent.type(screen.getByLabelText('Password'), 'long-enough');
    await userEvent.click(screen.getByRole('button', { name: 'Sign in' }));
    await vi.waitFor(() => expect(useAuthStore.getState().isAuthenticated).toBe(true));
    unmount();
    render(<LoginScreen />);
    expect(screen.queryByText('Your session has expired. Please sign in again.')).toBeNull();
  });

  it('shows the full text of an agreement', async () => {
    const user = userEvent.setup();
    serve(() => ({ status: 200, data: catalog }));
    render(<LoginScreen />);
    await user.click(screen.getByRole('button', { name: 'Register' }));
    await screen.findByRole('checkbox', { name: 'Terms of Service' });

    await user.click(screen.getByRole('button', { name: 'Open text' }));
    const dialog = screen.getByRole('dialog', { name: 'Terms of Service' });
    expect(within(dialog).getByText('One person, one account.')).toBeInTheDocument();
    expect(within(dialog).getByText('Be kind')).toBeInTheDocument();
    await user.click(within(dialog).getByRole('button', { name: 'Close' }));
    expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
  });

  it('says so when the agreements cannot be loaded', async () => {
    const user = userEvent.setup();
    serve(() => ({ status: 500 }));
    render(<LoginScreen />);
    await user.click(screen.getByRole('button', { name: 'Register' }));
    expect(await screen.findByText('Agreements could not be loaded.')).toBeInTheDocument();
  });

  it('shows the mapped failure of a sign-in and lets the user try again', async () => {
    const user = userEvent.setup();
    let answer: (value: { status: number; data: unknown }) => void = () => undefined;
    const requests = serve(
      () =>
        new Promise((resolve) => {
          answer = resolve;
        }),
    );
    render(<LoginScreen />);
    await user.type(screen.getByLabelText('Username or email'), 'ada');
    await user.type(screen.getByLabelText('Password'), 'wrong-password');
    await user.click(screen.getByRole('button', { name: 'Sign in' }));

    const busy = screen.getByRole('button', { name: 'Continuing...' });
    expect(busy).toBeDisabled();
    await act(async () => answer({ status: 401, data: { code: 'auth.invalid_credentials' } }));

    expect(await screen.findByRole('alert')).toHaveTextContent('The username or password is incorrect.');
    expect(screen.getByRole('button', { name: 'Sign in' })).toBeEnabled();
    expect(jsonOf(requests[0].data)).toEqual({ identifier: 'ada', password: 'wrong-password' });
    expect(useAuthStore.getState().isAuthenticated).toBe(false);
  });
});
