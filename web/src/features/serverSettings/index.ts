/** The server settings modal: the tabs a user may see for a server they administer. */
export { canOpenServerSettings, ServerSettingsModal, type ServerSettingsProps } from './ServerSettingsModal';
