import { useState } from 'react';
import { useTranslation } from '../../../core/i18n';
import { restartSignalR } from '../../../core/realtime/connection';
import { useConnectionStore, type ConnectionStatus } from '../../../core/realtime/connectionStore';

export type BannerState = 'hidden' | 'reconnecting' | 'lost';

/** Nothing while connected or before the first connection; otherwise reconnecting or lost. */
export function bannerState(status: ConnectionStatus, hasConnectedOnce: boolean): BannerState {
  if (!hasConnectedOnce || status === 'connected') return 'hidden';
  return status === 'connecting' ? 'reconnecting' : 'lost';
}

export function ConnectionBanner() {
  const { t } = useTranslation();
  const status = useConnectionStore((s) => s.status);
  const hasConnectedOnce = useConnectionStore((s) => s.hasConnectedOnce);
  const [restarting, setRestarting] = useState(false);
  const state = bannerState(status, hasConnectedOnce);
  if (state === 'hidden') return null;
  const reconnecting = state === 'reconnecting';

  const reconnect = async () => {
    setRestarting(true);
    try {
      await restartSignalR();
    } catch (error) {
      console.warn('[signalr] restart failed', error);
    } finally {
      setRestarting(false);
    }
  };

  return (
    <div
      className={reconnecting ? 'connection-banner is-reconnecting' : 'connection-banner is-lost'}
      role="status"
      aria-live="polite"
    >
      <span className="connection-banner-note">
        {t(reconnecting ? 'connection.noteSync' : 'connection.noteOffline')}
      </span>
      <div className="connection-banner-text">
        <strong>{t(reconnecting ? 'connection.reconnectingTitle' : 'connection.disconnectedTitle')}</strong>
        <span>{t(reconnecting ? 'connection.reconnectingBody' : 'connection.disconnectedBody')}</span>
      </div>
      <button
        type="button"
        className="button button-ghost connection-banner-button"
        disabled={reconnecting || restarting}
        onClick={() => void reconnect()}
      >
        {reconnecting || restarting ? t('connection.connecting') : t('connection.reconnect')}
      </button>
    </div>
  );
}
