export { AppPage } from './AppPage';
export { QuickSwitcher, useQuickSwitcherShortcut } from './quickSwitcher/QuickSwitcher';
export { ConnectionBanner } from './shell/ConnectionBanner';
export { useFeatureSlots, type FeatureOpeners } from './shell/featureSlots';
export { installVoiceResume, type VoiceResumeLink, type VoiceResumeRecord } from './startup/voiceResumeSlot';
export { useMemberPopoutStore, anchorOf, type PopoutRequest } from './popout/memberPopoutStore';
export { openServer, selectChannel, openHome, leaveVoice } from './navigation/appNavigation';
