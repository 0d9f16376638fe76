import { useState } from 'react';
import { useTranslation } from '../../core/i18n';
import { useAuthStore } from '../../core/session/authStore';
import './loginScreen.css';

/** What a signed-in user sees until the full app page arrives: who is signed in, and the way out. */
export function SignedInPage() {
  const { t } = useTranslation();
  const user = useAuthStore((state) => state.user);
  const logout = useAuthStore((state) => state.logout);
  const [signingOut, setSigningOut] = useState(false);
  const name = user?.displayName || user?.username || '';

  const onSignOut = async () => {
    setSigningOut(true);
    try {
      await logout();
    } finally {
      setSigningOut(false);
    }
  };

  return (
    <section className="signed-in-page" aria-labelledby="signed-in-title">
      <h1 id="signed-in-title" className="signed-in-title" data-user-id={user?.id}>
        {t('session.signedInAs', { name })}
      </h1>
      {user?.username && <p className="signed-in-username">@{user.username}</p>}
      <button type="button" name="signOut" className="signed-in-sign-out" onClick={onSignOut} disabled={signingOut}>
        {signingOut ? t('session.signingOut') : t('session.signOut')}
      </button>
    </section>
  );
}
