import { AxiosError } from 'axios';
import { setLocalePreference } from '../i18n';
import { getErrorMessage } from './errorMessage';

/** A failed call as axios reports it; without a body nothing answered. */
function failure(body?: unknown, status = 400): AxiosError {
  const error = new AxiosError('failed', 'ERR_BAD_REQUEST');
  if (body !== undefined) {
    error.response = { status, data: body, statusText: '', headers: {}, config: {} as never };
  }
  return error;
}

beforeEach(() => setLocalePreference('en'));
afterAll(() => setLocalePreference('system'));

describe('error message mapping', () => {
  it('fills the service text from the metadata', () => {
    const error = failure({ code: 'messages.slowmode_rate_limited', metadata: { retryAfterSeconds: 12 } });
    expect(getErrorMessage(error)).toBe('Slowmode is on. Try again in 12 seconds.');
  });

  it('uses the service text over the fallback and follows the language', () => {
    const error = failure({ code: 'auth.invalid_credentials', message: 'raw service words' }, 401);
    expect(getErrorMessage(error, 'login.error.generic')).toBe('The username or password is incorrect.');
    setLocalePreference('tr');
    expect(getErrorMessage(error, 'login.error.generic')).not.toBe('The username or password is incorrect.');
  });

  it('shows the caller fallback, not the key, for a code without a text', () => {
    const error = failure({ code: 'messages.never_heard_of_it' });
    expect(getErrorMessage(error, 'errors.common.resource_not_found')).toBe('The requested record could not be found.');
    expect(getErrorMessage(error)).toBe('An unexpected error occurred.');
  });

  it('shows the network text whatever fallback is named when nothing answered', () => {
    expect(getErrorMessage(failure(), 'errors.common.resource_not_found')).toBe(
      'The server could not be reached. Check your connection and try again.',
    );
  });

  it('reads the body of a plain object carrying a response', () => {
    const error = { response: { data: { code: 'invites.already_member' } } };
    expect(getErrorMessage(error)).toBe('You are already a member of this server.');
  });

  it('falls back for anything else', () => {
    expect(getErrorMessage(new Error('boom'))).toBe('An unexpected error occurred.');
    expect(getErrorMessage(null)).toBe('An unexpected error occurred.');
  });
});
