export { VoiceMessageButton } from './VoiceMessageButton';
