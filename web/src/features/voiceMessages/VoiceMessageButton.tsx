import { useEffect, useRef, useState } from 'react';
import { useTranslation } from '../../core/i18n';
import { toast } from '../../core/toasts/toastStore';
import { IconButton } from '../../ui/IconButton';
import { RecordIcon } from '../../ui/icons';
import { browserRecorderEnv, formatElapsed, VoiceRecorder } from './voiceRecorder';

interface Props {
  disabled: boolean;
  onRecorded(file: File): void;
}

/**
 * The microphone button; while recording it becomes stop, timer and Cancel. A recording belongs to
 * its channel: switching channels (like closing the composer) ends it and drops what was recorded.
 */
export function VoiceMessageButton({ channelId, ...props }: Props & { channelId: string }) {
  return <ChannelVoiceMessageButton key={channelId} {...props} />;
}

function ChannelVoiceMessageButton({ disabled, onRecorded }: Props) {
  const { t } = useTranslation();
  const [recording, setRecording] = useState(false);
  const [elapsed, setElapsed] = useState(0);
  const onRecordedRef = useRef(onRecorded);
  onRecordedRef.current = onRecorded;
  const recorder = useRef<VoiceRecorder | null>(null);

  useEffect(() => {
    const instance = new VoiceRecorder(browserRecorderEnv(), {
      onElapsed: setElapsed,
      onRecordingChange: setRecording,
      onFile: (file) => onRecordedRef.current(file),
    });
    recorder.current = instance;
    return () => instance.dispose();
  }, []);

  const start = async () => {
    const result = await recorder.current?.start();
    if (result === 'unsupported') toast.error(t('chat.voiceMessage.unsupported'));
    else if (result === 'denied') toast.error(t('chat.voiceMessage.permissionDenied'));
  };

  if (recording) {
    return (
      <span className="composer-voice-recording">
        <IconButton
          className="composer-icon-button is-recording"
          label={t('chat.voiceMessage.stop')}
          onClick={() => recorder.current?.stop()}
        >
          ■
        </IconButton>
        <span className="composer-voice-timer" role="timer" aria-live="off">
          {formatElapsed(elapsed)}
        </span>
        <button type="button" className="composer-text-button" onClick={() => recorder.current?.cancel()}>
          {t('chat.voiceMessage.cancel')}
        </button>
      </span>
    );
  }
  return (
    <IconButton
      className="composer-icon-button"
      label={t('chat.voiceMessage.start')}
      disabled={disabled}
      onClick={() => void start()}
    >
      <RecordIcon size={18} />
    </IconButton>
  );
}
