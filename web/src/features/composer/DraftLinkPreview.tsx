import { useTranslation } from '../../core/i18n';
import { LinkPreviewCard } from '../media';
import type { useLinkPreview } from './useLinkPreview';

/** The preview of the link being typed, with its dismiss button; nothing once dismissed. */
export function DraftLinkPreview({ state }: { state: ReturnType<typeof useLinkPreview> }) {
  const { t } = useTranslation();
  if (state.url === null || state.dismissed || !(state.loading || state.preview)) return null;
  return (
    <LinkPreviewCard
      preview={state.preview ?? { url: state.url, title: null, description: null, siteName: null, imageUrl: null }}
      loading={!state.preview}
      onDismiss={state.dismiss}
      dismissLabel={t('chat.linkPreview.dismiss')}
    />
  );
}
