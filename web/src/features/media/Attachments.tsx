import { useState } from 'react';
import type { Attachment } from '../../core/api/types';
import { useTranslation } from '../../core/i18n';
import { FileIcon } from '../../ui/icons';
import { fetchAccessUrl, useAccessUrl } from './accessUrls';
import { MediaPreviewDialog } from './MediaPreviewDialog';
import { formatFileSize } from './mediaRules';
import { SaveMenu } from './SaveMenu';
import { saveLabelKey, saveMedia } from './saveMedia';

interface AttachmentsProps {
  channelId: string;
  messageId: string;
  attachments: readonly Attachment[];
}

/** The service names the size `sizeBytes`; older answers call it `size`. */
const sizeOf = (attachment: Attachment): number => {
  const record = attachment as Attachment & { sizeBytes?: number; size?: number };
  return typeof record.sizeBytes === 'number' ? record.sizeBytes : typeof record.size === 'number' ? record.size : 0;
};

export function Attachments({ channelId, messageId, attachments }: AttachmentsProps) {
  return (
    <div className="message-attachments">
      {attachments.map((attachment) => {
        const ref = { channelId, messageId, attachment };
        if (attachment.contentType?.startsWith('audio/'))
          return <AudioAttachment key={attachment.id} attachmentRef={ref} />;
        if (attachment.isImage) return <ImageAttachment key={attachment.id} attachmentRef={ref} />;
        return <FileAttachment key={attachment.id} attachmentRef={ref} />;
      })}
    </div>
  );
}

type RefProps = { attachmentRef: { channelId: string; messageId: string; attachment: Attachment } };

function useSave(attachmentRef: RefProps['attachmentRef']) {
  const [saving, setSaving] = useState(false);
  const save = async () => {
    setSaving(true);
    try {
      await saveMedia(() => fetchAccessUrl(attachmentRef), attachmentRef.attachment.fileName);
    } finally {
      setSaving(false);
    }
  };
  return { saving, save };
}

function AudioAttachment({ attachmentRef }: RefProps) {
  const src = useAccessUrl(attachmentRef);
  return (
    <div className="attachment-audio">
      <span className="attachment-name ellipsis">{attachmentRef.attachment.fileName}</span>
      <audio controls preload="metadata" src={src} />
    </div>
  );
}

function ImageAttachment({ attachmentRef }: RefProps) {
  const { t } = useTranslation();
  const { attachment } = attachmentRef;
  const src = useAccessUrl(attachmentRef);
  const [open, setOpen] = useState(false);
  const [menu, setMenu] = useState<{ x: number; y: number } | null>(null);
  const { saving, save } = useSave(attachmentRef);
  const sizeText = formatFileSize(sizeOf(attachment));
  return (
    <>
      <button
        type="button"
        className="attachment-image"
        aria-label={t('chat.imagePreviewButtonAria', { fileName: attachment.fileName })}
        onClick={() => setOpen(true)}
        onContextMenu={(e) => {
          e.preventDefault();
          setMenu({ x: e.clientX, y: e.clientY });
        }}
      >
        <img src={src} alt={attachment.fileName} loading="lazy" referrerPolicy="no-referrer" />
        <span className="attachment-image-caption">
          <span className="attachment-name ellipsis">{attachment.fileName}</span>
          <span className="attachment-size">{sizeText}</span>
        </span>
      </button>
      {menu && <SaveMenu position={menu} label={attachment.fileName} onSave={save} onClose={() => setMenu(null)} />}
      {open && (
        <MediaPreviewDialog
          name={attachment.fileName}
          sizeText={sizeText}
          src={src}
          onSave={save}
          saving={saving}
          onClose={() => setOpen(false)}
        />
      )}
    </>
  );
}

function FileAttachment({ attachmentRef }: RefProps) {
  const { t } = useTranslation();
  const { attachment } = attachmentRef;
  const { saving, save } = useSave(attachmentRef);
  return (
    <div className="attachment-file">
      <span className="attachment-file-icon" aria-hidden="true">
        <FileIcon size={22} />
      </span>
      <span className="attachment-file-copy">
        <span className="attachment-name ellipsis" title={attachment.fileName}>
          {attachment.fileName}
        </span>
        <span className="attachment-size">{formatFileSize(sizeOf(attachment))}</span>
      </span>
      <button type="button" className="button button-ghost attachment-save" onClick={save} disabled={saving}>
        {saving ? t('chat.savingFile') : t(saveLabelKey())}
      </button>
    </div>
  );
}
