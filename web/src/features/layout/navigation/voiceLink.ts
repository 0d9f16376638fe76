import { voiceService } from '../../../core/realtime/seams';

/** The voice session service as the layout uses it (installed by the voice module). */
export const joinVoiceChannel = (channelId: string): Promise<void> => voiceService().joinVoiceChannel(channelId);
export const leaveVoiceChannel = (): Promise<void> => voiceService().leaveVoiceChannel();
export const toggleMute = (): Promise<void> => voiceService().toggleMute();
export const toggleDeafen = (): Promise<void> => voiceService().toggleDeafen();
