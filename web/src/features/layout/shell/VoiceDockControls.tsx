import { useShallow } from '../../../core/store';
import { useTranslation } from '../../../core/i18n';
import { useCommunityStore } from '../../../core/community/communityStore';
import { useConversationStore } from '../../../core/conversations/conversationStore';
import { useVoiceStore } from '../../../voice/voiceStore';
import { voiceLocation } from '../../../voice/voiceLocation';
import { leaveVoiceChannel, toggleDeafen, toggleMute } from '../../../voice/voiceService';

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
const HANG_UP = [
  'M10.68 13.31a16 16 0 0 0 3.41 2.6l1.27-1.27a2 2 0 0 1 2.11-.45 12.84 12.84 0 0 0 2.81.7 2 2 0 0 1 1.72 2v3a2 2 0 0 1-2.18 2 19.79 19.79 0 0 1-8.63-3.07 19.42 19.42 0 0 1-3.33-2.67m-2.67-3.34a19.79 19.79 0 0 1-3.07-8.63A2 2 0 0 1 4.11 2h3a2 2 0 0 1 2 1.72 12.84 12.84 0 0 0 .7 2.81 2 2 0 0 1-.45 2.11L8.09 9.91',
  'M23 1L1 23',
];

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
