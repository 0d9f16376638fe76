import { useEffect, useMemo, useRef, useState, type KeyboardEvent } from 'react';
import { gifApi } from '../../core/api/gifApi';
import { messageApi } from '../../core/api/messageApi';
import type { Member, Role, ServerCommand, Sticker } from '../../core/api/types';
import { getErrorMessage } from '../../core/http/errorMessage';
import { useTranslation } from '../../core/i18n';
import { createTypingThrottle } from '../../core/realtime/typing';
import { sendTyping } from '../../core/realtime/connection';
import { selectUser, useAuthStore } from '../../core/session/authStore';
import { useChannelMessageStore } from '../../core/messages/channelMessageStore';
import { showLatestChannelMessages } from '../../core/messages/messageLoadingOperations';
import { useCommunityStore } from '../../core/community/communityStore';
import { toast } from '../../core/toasts/toastStore';
import { IconButton } from '../../ui/IconButton';
import { SendIcon, StickerIcon } from '../../ui/icons';
import { Menu, MenuItem } from '../../ui/Menu';
import { useLightDismiss } from '../../ui/useLightDismiss';
import { GifPicker, gifLinkPreview, type GifResult } from '../gifs';
import { PollDialog } from '../polls';
import { VoiceMessageButton } from '../voiceMessages';
import { AttachmentChips } from './AttachmentChips';
import { canAddAttachments, selectChannelAttachments, useAttachmentStore } from './attachmentStore';
import { EmojiGrid } from './EmojiGrid';
import { performSend, precheckSend } from './logic/composerSend';
import { EMPTY_MENTION_TEXT, type MentionText } from './logic/mentionRanges';
import { applyCommand, commandQuery, commandSuggestions, commandToken, resolveCommand } from './logic/slashCommands';
import { MentionTextField, type MentionTextFieldHandle } from './MentionTextField';
import { ReplyBar } from './ReplyBar';
import { CommandBar, SlashCommandList } from './SlashCommandList';
import { StickerPicker } from './StickerPicker';
import { sendStepsFor, useSendGate } from './useComposerSend';
import { useLinkPreview } from './useLinkPreview';
import { DraftLinkPreview } from './DraftLinkPreview';
import './composer.css';

const NO_MEMBERS: readonly Member[] = [];
const NO_ROLES: readonly Role[] = [];
const NO_COMMANDS: readonly ServerCommand[] = [];

type Popover = 'emoji' | 'sticker' | 'gif' | null;

export interface ComposerProps {
  channelId: string;
  channelName: string;
  /** The channel's server; null outside a server (no stickers, commands or mentions). */
  serverId: string | null;
}

/**
 * The message composer under a channel's message list: mentions, slash commands, replies, link
 * preview, attachments, stickers, GIFs, voice messages and polls, one send at a time.
 */
export function Composer({ channelId, channelName, serverId }: ComposerProps) {
  const { t } = useTranslation();
  const field = useRef<MentionTextFieldHandle>(null);
  const [value, setValue] = useState<MentionText>(EMPTY_MENTION_TEXT);
  const [caret, setCaret] = useState(0);
  const [chosenCommand, setChosenCommand] = useState<ServerCommand | null>(null);
  const [slashSelected, setSlashSelected] = useState(0);
  const [slashClosed, setSlashClosed] = useState(false);
  const [popover, setPopover] = useState<Popover>(null);
  const [addMenuAnchor, setAddMenuAnchor] = useState<HTMLElement | null>(null);
  const [pollOpen, setPollOpen] = useState(false);
  const { gate, sending } = useSendGate(channelId);
  const fileInput = useRef<HTMLInputElement>(null);

  const selfId = useAuthStore(selectUser)?.id ?? null;
  const members = useCommunityStore((s) => (serverId ? s.members[serverId] : undefined)) ?? NO_MEMBERS;
  const roles = useCommunityStore((s) => (serverId ? s.roles[serverId] : undefined)) ?? NO_ROLES;
  const commands = useCommunityStore((s) => (serverId ? s.commands[serverId] : undefined)) ?? NO_COMMANDS;
  const replyTarget = useChannelMessageStore((s) => s.replyTargets[channelId] ?? null);
  const attachments = useAttachmentStore(selectChannelAttachments(channelId));
  const canAdd = canAddAttachments(attachments);

  const inCommandMode = commandToken(value.text) !== null;
  const linkPreview = useLinkPreview(value.text, !inCommandMode);
  const query = commandQuery(value.text, caret);
  const slashItems = useMemo(() => (query === null ? [] : commandSuggestions(query, commands)), [query, commands]);
  const slashOpen = slashItems.length > 0 && !slashClosed;
  const slashActive = Math.min(slashSelected, Math.max(0, slashItems.length - 1));
  const resolution = resolveCommand(value.text, commands, chosenCommand);

  const announceTyping = useMemo(() => createTypingThrottle(() => sendTyping(channelId)), [channelId]);

  // Leaving the channel drops its reply target and its pending files (and their previews).
  useEffect(
    () => () => {
      useChannelMessageStore.getState().clearReplyTarget(channelId);
      useAttachmentStore.getState().clear(channelId);
      setValue(EMPTY_MENTION_TEXT);
      setChosenCommand(null);
      setPopover(null);
      setPollOpen(false);
    },
    [channelId],
  );

  const onChange = (next: MentionText) => {
    setValue(next);
    setSlashClosed(false);
    setSlashSelected(0);
    if (next.text !== '') announceTyping();
  };

  const clearAfterSend = () => {
    setValue(EMPTY_MENTION_TEXT);
    setChosenCommand(null);
    linkPreview.reset();
    useChannelMessageStore.getState().clearReplyTarget(channelId);
    useAttachmentStore.getState().clear(channelId);
  };

  const submit = async () => {
    if (gate.busy) return;
    const draft = {
      value,
      replyToMessageId: replyTarget?.id ?? null,
      attachments,
      commands,
      chosenCommand,
      linkPreview: linkPreview.preview,
      linkPreviewDismissed: linkPreview.dismissed,
    };
    const check = precheckSend(draft);
    if (check?.kind === 'nothing') return;
    if (check?.kind === 'refused') {
      toast.error(
        t(check.reason === 'ambiguousCommand' ? 'chat.command.ambiguous' : 'chat.command.attachmentsUnsupported'),
      );
      return;
    }
    await gate.run(async () => {
      const outcome = await performSend(draft, sendStepsFor(channelId));
      if (outcome.kind === 'sent' || outcome.kind === 'commandRun') clearAfterSend();
      else if (outcome.kind === 'failed') {
        setValue(draft.value);
        toast.error(outcome.message);
      }
    });
    requestAnimationFrame(() => field.current?.focus());
  };

  const pickCommand = (command: ServerCommand) => {
    const applied = applyCommand(value.text, command);
    if (!applied) return;
    setChosenCommand(command);
    field.current?.replace({ text: applied.text, ranges: [] }, applied.caret);
    setSlashClosed(true);
  };

  const onKeyDownFirst = (event: KeyboardEvent<HTMLTextAreaElement>): boolean => {
    if (!slashOpen) return false;
    if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      const step = event.key === 'ArrowDown' ? 1 : -1;
      setSlashSelected((slashActive + step + slashItems.length) % slashItems.length);
    } else if (event.key === 'Enter' || event.key === 'Tab') {
      pickCommand(slashItems[slashActive]!);
    } else if (event.key === 'Escape') {
      setSlashClosed(true);
    } else return false;
    event.preventDefault();
    return true;
  };

  const addFiles = (files: readonly File[]) => useAttachmentStore.getState().addFiles(channelId, files);

  const sendSticker = (sticker: Sticker) => {
    setPopover(null);
    void gate.run(async () => {
      try {
        await messageApi.send(channelId, {
          content: '',
          replyToMessageId: replyTarget?.id ?? null,
          attachments: [],
          stickerId: sticker.id,
        });
        useChannelMessageStore.getState().clearReplyTarget(channelId);
        void showLatestChannelMessages(channelId);
      } catch (error) {
        toast.error(getErrorMessage(error, 'chat.sendFailed'));
      }
    });
  };

  const sendGif = (gif: GifResult) => {
    void gate.run(async () => {
      try {
        await messageApi.send(channelId, {
          content: gif.fullUrl,
          replyToMessageId: replyTarget?.id ?? null,
          attachments: [],
          linkPreview: gifLinkPreview(gif),
        });
        setPopover(null);
        useChannelMessageStore.getState().clearReplyTarget(channelId);
        void showLatestChannelMessages(channelId);
      } catch (error) {
        toast.error(getErrorMessage(error, 'chat.sendFailed'));
      }
    });
  };

  const toggleGif = async () => {
    if (popover === 'gif') {
      setPopover(null);
      return;
    }
    const config = await gifApi.getConfig().catch(() => null);
    if (!config) toast.info(t('chat.gifComingSoon'));
    else setPopover('gif');
  };

  const popoverRef = useRef<HTMLDivElement>(null);
  const toolbarRef = useRef<HTMLDivElement>(null);
  // The toolbar holds the buttons that toggle the popovers. The sticker picker closes on mouse
  // presses only; Escape is taken before the text field, which would otherwise act on it too.
  useLightDismiss({
    inside: [popoverRef, toolbarRef],
    onDismiss: () => setPopover(null),
    enabled: popover !== null,
    pressEvent: popover === 'sticker' ? 'mousedown' : 'pointerdown',
    escape: 'takeFirst',
  });

  const blank = value.text.trim() === '' && attachments.length === 0;

  return (
    <div className="composer" aria-busy={sending}>
      {popover === 'emoji' && (
        <EmojiGrid
          ref={popoverRef}
          onPick={(emoji) => {
            setPopover(null);
            field.current?.insertText(emoji);
          }}
        />
      )}
      {popover === 'sticker' && serverId && <StickerPicker ref={popoverRef} serverId={serverId} onPick={sendSticker} />}
      {popover === 'gif' && <GifPicker ref={popoverRef} onPick={sendGif} />}
      {slashOpen && (
        <SlashCommandList
          commands={slashItems}
          selected={slashActive}
          onPick={pickCommand}
          onHover={setSlashSelected}
        />
      )}
      {replyTarget && (
        <ReplyBar
          target={replyTarget}
          members={members}
          roles={roles}
          onClear={() => useChannelMessageStore.getState().clearReplyTarget(channelId)}
        />
      )}
      {resolution.kind === 'resolved' && <CommandBar command={resolution.command} />}
      {!inCommandMode && <DraftLinkPreview state={linkPreview} />}
      <AttachmentChips
        entries={attachments}
        disabled={sending}
        onRemove={(id) => useAttachmentStore.getState().remove(channelId, id)}
      />
      <div className="composer-row">
        <IconButton
          className="composer-icon-button composer-add"
          label={t('chat.composer.menuOpen')}
          aria-haspopup="menu"
          aria-expanded={addMenuAnchor !== null}
          disabled={sending}
          onClick={(event) => setAddMenuAnchor(addMenuAnchor ? null : event.currentTarget)}
        >
          +
        </IconButton>
        {addMenuAnchor && (
          <Menu anchor={addMenuAnchor} label={t('chat.composer.menuOpen')} onClose={() => setAddMenuAnchor(null)}>
            <MenuItem onSelect={() => fileInput.current?.click()} disabled={!canAdd}>
              {t('chat.composer.uploadFile')}
            </MenuItem>
            <MenuItem onSelect={() => setPollOpen(true)} disabled={attachments.length > 0}>
              {t('chat.composer.createPoll')}
            </MenuItem>
          </Menu>
        )}
        <MentionTextField
          ref={field}
          className="composer-field"
          value={value}
          onChange={onChange}
          onCaretChange={setCaret}
          onSubmit={() => void submit()}
          onKeyDownFirst={onKeyDownFirst}
          onPasteFiles={(files) => {
            if (!canAdd) return false;
            addFiles(files);
            return true;
          }}
          members={members}
          roles={roles}
          selfId={selfId}
          disabled={sending}
          placeholder={t('chat.placeholder', { channel: channelName })}
          ariaLabel={t('chat.composer.fieldAria')}
        />
        <div className="composer-tools" ref={toolbarRef}>
          <VoiceMessageButton
            channelId={channelId}
            disabled={sending || !canAdd}
            onRecorded={(file) => addFiles([file])}
          />
          <IconButton
            className="composer-icon-button"
            label={t('chat.composer.sticker')}
            disabled={sending || !serverId}
            aria-expanded={popover === 'sticker'}
            onClick={() => setPopover(popover === 'sticker' ? null : 'sticker')}
          >
            <StickerIcon size={18} />
          </IconButton>
          <IconButton
            className="composer-icon-button composer-gif-button"
            label={t('chat.addGif')}
            disabled={sending}
            aria-expanded={popover === 'gif'}
            onClick={() => void toggleGif()}
          >
            {t('chat.gif.shortLabel')}
          </IconButton>
          <IconButton
            className="composer-icon-button"
            label={t('chat.emoji')}
            disabled={sending}
            aria-expanded={popover === 'emoji'}
            onClick={() => setPopover(popover === 'emoji' ? null : 'emoji')}
          >
            ☺
          </IconButton>
          <IconButton
            className="composer-send"
            label={sending ? t('chat.sending') : t('chat.send')}
            disabled={sending || blank}
            onClick={() => void submit()}
          >
            <SendIcon size={18} />
          </IconButton>
        </div>
        <input
          ref={fileInput}
          type="file"
          multiple
          hidden
          data-testid="composer-file-input"
          onChange={(event) => {
            addFiles(Array.from(event.target.files ?? []));
            event.target.value = '';
          }}
        />
      </div>
      {pollOpen && <PollDialog channelId={channelId} onClose={() => setPollOpen(false)} />}
    </div>
  );
}
