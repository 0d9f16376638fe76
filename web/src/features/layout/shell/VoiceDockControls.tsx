import { useShallow } from '../../../core/store';
import { useTranslation } from '../../../core/i18n';
import { useCommunityStore } from '../../../core/stores/communityStore';
import { useConversationStore } from '../../../core/stores/conversationStore';
import { useVoiceStore } from '../../../voice/voiceStore';
import { voiceLocation } from '../../../voice/voiceLocation';
import { leaveVoiceChannel, toggleDeafen, toggleMute } from '../navigation/voiceLink';

/** Where the user is talking, or null outside a room the dock controls. */
export function useVoiceLocation(): string | null {
  const voice = useVoiceStore(
    useShallow((s) => ({
      activeScope: s.activeScope,
      activeChannelId: s.activeChannelId,
      activeConversationId: s.activeConversationId,
    })),
  );
  const servers = useCommunityStore((s) => s.servers);
  const channels = useCommunityStore((s) => s.channels);
  const conversations = useConversationStore((s) => s.summaries);
  return voiceLocation({ ...voice, servers, channels, conversations });
}

const icon = (paths: string[]) => (
  <svg width="18" height="18" viewBox="0 0 24 24" fill="none" stroke="currentColor" strokeWidth="1.8" strokeLinecap="round" strokeLinejoin="round" aria-hidden="true">
    {paths.map((d) => <path key={d} d={d} />)}
  </svg>
);
const MIC = ['M12 3a3 3 0 0 0-3 3v6a3 3 0 0 0 6 0V6a3 3 0 0 0-3-3z', 'M19 11a7 7 0 0 1-14 0', 'M12 18v3'];
const HEADPHONES = ['M4 15v-3a8 8 0 0 1 16 0v3', 'M4 15h3v5H5a1 1 0 0 1-1-1z', 'M20 15h-3v5h2a1 1 0 0 0 1-1z'];
const STRIKE = 'M4 4l16 16';
const HANG_UP = ['M3 14.5c5-4.7 13-4.7 18 0l-2.4 2.6-3.3-1.5v-2.3a11 11 0 0 0-6.6 0v2.3l-3.3 1.5z'];

interface DockToggleProps {
  name: string;
  on: boolean;
  label: string;
  icon: string[];
  onToggle(): Promise<void>;
}

/** A pressed-state button of the dock; its mark is struck through while it is on. */
function DockToggle({ name, on, label, icon: paths, onToggle }: DockToggleProps) {
  return (
    <button
      type="button"
      name={name}
      className={`user-dock-button voice-dock-button${on ? ' is-active' : ''}`}
      aria-pressed={on}
      title={label}
      aria-label={label}
      onClick={() => void onToggle()}
    >
      {icon(on ? [...paths, STRIKE] : paths)}
    </button>
  );
}

/** The voice buttons of the user dock: mute, deafen and leave, shown while in a room. */
export function VoiceDockControls() {
  const { t } = useTranslation();
  const isMuted = useVoiceStore((s) => s.isMuted);
  const isDeafened = useVoiceStore((s) => s.isDeafened);
  return (
    <div className="user-dock-voice" role="group" aria-label={t('voice.dock.controls')}>
      <DockToggle
        name="voiceMute"
        on={isMuted}
        label={t(isMuted ? 'voice.dock.unmute' : 'voice.dock.mute')}
        icon={MIC}
        onToggle={toggleMute}
      />
      <DockToggle
        name="voiceDeafen"
        on={isDeafened}
        label={t(isDeafened ? 'voice.dock.undeafen' : 'voice.dock.deafen')}
        icon={HEADPHONES}
        onToggle={toggleDeafen}
      />
      <button
        type="button"
        name="voiceLeave"
        className="user-dock-button voice-dock-button voice-dock-leave"
        title={t('voice.dock.leave')}
        aria-label={t('voice.dock.leave')}
        onClick={() => void leaveVoiceChannel()}
      >
        {icon(HANG_UP)}
      </button>
    </div>
  );
}
