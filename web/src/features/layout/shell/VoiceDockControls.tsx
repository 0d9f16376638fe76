import type { ComponentType } from 'react';
import { useShallow } from '../../../core/store';
import { useTranslation } from '../../../core/i18n';
import { useCommunityStore } from '../../../core/community/communityStore';
import { useConversationStore } from '../../../core/conversations/conversationStore';
import { IconButton } from '../../../ui/IconButton';
import { HangUpIcon, HeadphonesIcon, MicrophoneIcon, type IconProps } from '../../../ui/icons';
import { useVoiceStore } from '../../../voice/voiceStore';
import { voiceLocation } from '../../../voice/voiceLocation';
import { toggleDeafen, toggleMute } from '../../../voice/voiceService';
import { leaveVoiceForViews } from '../../../navigation/serverNavigation';

/** Where the user is talking, or null outside a room the dock controls. */
export function useVoiceLocation(): string | null {
  const { t } = useTranslation();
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
  return voiceLocation({ ...voice, servers, channels, conversations, unnamedCall: t('voice.location.unnamedCall') });
}

interface DockToggleProps {
  name: string;
  on: boolean;
  label: string;
  disabled?: boolean;
  icon: ComponentType<IconProps>;
  onToggle(): Promise<void>;
}

/** A pressed-state button of the dock; its mark is struck through while it is on. */
function DockToggle({ name, on, label, disabled = false, icon: Icon, onToggle }: DockToggleProps) {
  return (
    <IconButton
      name={name}
      className={`user-dock-button voice-dock-button${on ? ' is-active' : ''}`}
      label={label}
      aria-pressed={on}
      disabled={disabled}
      onClick={() => void onToggle()}
    >
      <Icon size={18} struck={on} />
    </IconButton>
  );
}

/** The voice buttons of the user dock: mute, deafen and leave, shown while in a room. */
export function VoiceDockControls() {
  const { t } = useTranslation();
  const isMuted = useVoiceStore((s) => s.isMuted);
  const isDeafened = useVoiceStore((s) => s.isDeafened);
  const microphoneUnavailable = useVoiceStore((s) => s.microphoneUnavailable);
  return (
    <div className="user-dock-voice" role="group" aria-label={t('voice.dock.controls')}>
      <DockToggle
        name="voiceMute"
        on={isMuted || microphoneUnavailable}
        disabled={microphoneUnavailable}
        label={t(
          microphoneUnavailable
            ? 'voice.dock.microphoneUnavailable'
            : isMuted
              ? 'voice.dock.unmute'
              : 'voice.dock.mute',
        )}
        icon={MicrophoneIcon}
        onToggle={toggleMute}
      />
      <DockToggle
        name="voiceDeafen"
        on={isDeafened}
        label={t(isDeafened ? 'voice.dock.undeafen' : 'voice.dock.deafen')}
        icon={HeadphonesIcon}
        onToggle={toggleDeafen}
      />
      <IconButton
        name="voiceLeave"
        className="user-dock-button voice-dock-button voice-dock-leave"
        label={t('voice.dock.leave')}
        onClick={() => void leaveVoiceForViews()}
      >
        <HangUpIcon size={18} />
      </IconButton>
    </div>
  );
}
