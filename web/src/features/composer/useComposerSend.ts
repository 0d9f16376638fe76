import { useMemo, useSyncExternalStore } from 'react';
import { messageApi } from '../../core/api/messageApi';
import { getErrorMessage } from '../../core/http/errorMessage';
import { uploadToPresignedTarget, UploadError } from '../../core/http/presignedUpload';
import { showLatestChannelMessages } from '../../core/messages/messageLoadingOperations';
import { createSendGate, type SendGate } from './logic/sendGate';
import type { SendSteps } from './logic/composerSend';
import { useAttachmentStore } from './attachmentStore';

/** The composer's service calls, bound to one channel. */
export function sendStepsFor(channelId: string): SendSteps {
  return {
    createSession: (body) => messageApi.createAttachmentUploadSession(channelId, body),
    upload: (session, file) => uploadToPresignedTarget(session, file),
    patch: (id, fields) => useAttachmentStore.getState().patch(channelId, id, fields),
    errorText: (error) => (error instanceof UploadError ? error.message : getErrorMessage(error, 'chat.uploadFailed')),
    sendMessage: async (body) => {
      const sent = await messageApi.send(channelId, body);
      // The own message is read at the bottom of the list, wherever the user had scrolled to.
      void showLatestChannelMessages(channelId);
      return sent;
    },
    executeCommand: (commandId, rawInput) => messageApi.executeCommand(channelId, commandId, rawInput),
    sendErrorText: (error) => getErrorMessage(error, 'chat.sendFailed'),
  };
}

/** One gate per composer instance (per channel), and whether a send is running. */
export function useSendGate(channelId: string): { gate: SendGate; sending: boolean } {
  // eslint-disable-next-line react-hooks/exhaustive-deps
  const gate = useMemo(() => createSendGate(), [channelId]);
  const sending = useSyncExternalStore(gate.subscribe, () => gate.busy);
  return { gate, sending };
}
