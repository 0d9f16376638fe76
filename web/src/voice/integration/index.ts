/** The voice session's links into the app page (start-up resume) and the local test probe. */
import { installVoiceResumeLink } from './voiceResumeLink';
import { exposeVoiceProbe } from './voiceProbe';

export function installVoiceIntegration(): void {
  installVoiceResumeLink();
  exposeVoiceProbe();
}
