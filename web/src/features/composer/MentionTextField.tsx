import {
  forwardRef,
  useId,
  useImperativeHandle,
  useLayoutEffect,
  useMemo,
  useRef,
  useState,
  type ClipboardEvent,
  type KeyboardEvent,
} from 'react';
import type { Member, Role } from '../../core/api/types';
import {
  applyTextEdit,
  findMentionTrigger,
  insertMention,
  insertPlainText,
  type MentionText,
} from './logic/mentionRanges';
import { mentionSuggestions, type MentionSuggestion } from './logic/mentionSuggestions';
import { MentionSuggestionList } from './MentionSuggestionList';

export interface MentionTextFieldHandle {
  focus(): void;
  /** Focuses the field with the caret after the last character (an edit starting on old text). */
  focusAtEnd(): void;
  /** Inserts plain text at the caret (or the end) and focuses the field. */
  insertText(text: string): void;
  /** Replaces the whole value (a chosen slash command) and puts the caret at `caret`. */
  replace(value: MentionText, caret: number): void;
}

export interface MentionTextFieldProps {
  value: MentionText;
  onChange(value: MentionText): void;
  /** The caret moved (typing, clicks, arrow keys). */
  onCaretChange?(caret: number): void;
  onSubmit(): void;
  /** Escape when no suggestion list is open (the message editor ends the edit). */
  onCancel?(): void;
  /** Keys the owner handles before the field (slash suggestions); true when handled. */
  onKeyDownFirst?(event: KeyboardEvent<HTMLTextAreaElement>): boolean;
  /** Pasted files; true when they were taken (the text paste is then skipped). */
  onPasteFiles?(files: File[]): boolean;
  members: readonly Member[];
  roles: readonly Role[];
  selfId: string | null;
  disabled?: boolean;
  placeholder?: string;
  ariaLabel: string;
  className?: string;
}

const isComposingKey = (event: KeyboardEvent) => event.nativeEvent.isComposing || event.keyCode === 229;

/**
 * A text area whose "@" mentions stay attached to their ids through any edit: every change is
 * diffed against the previous value from where the selection was, so ranges after it move,
 * ranges it touches become plain text, and input-method composition is just a run of edits.
 */
export const MentionTextField = forwardRef<MentionTextFieldHandle, MentionTextFieldProps>(function MentionTextField(
  {
    value,
    onChange,
    onCaretChange,
    onSubmit,
    onCancel,
    onKeyDownFirst,
    onPasteFiles,
    members,
    roles,
    selfId,
    disabled,
    placeholder,
    ariaLabel,
    className,
  },
  ref,
) {
  const area = useRef<HTMLTextAreaElement>(null);
  const selectionStartBefore = useRef(value.text.length);
  const pendingCaret = useRef<number | null>(null);
  const [caret, setCaret] = useState(value.text.length);
  const [composing, setComposing] = useState(false);
  const [selected, setSelected] = useState(0);
  /** The "@" offset whose list Escape closed; it stays closed until another trigger starts. */
  const [closedAt, setClosedAt] = useState<number | null>(null);
  const listId = useId();

  const trigger = useMemo(() => findMentionTrigger(value.text, caret), [value.text, caret]);
  const items = useMemo<MentionSuggestion[]>(
    () => (trigger && !composing ? mentionSuggestions(trigger.query, members, roles, selfId) : []),
    [trigger, composing, members, roles, selfId],
  );
  const open = items.length > 0 && trigger !== null && closedAt !== trigger.start;
  const active = Math.min(selected, Math.max(0, items.length - 1));

  const moveCaret = (at: number) => {
    setCaret(at);
    selectionStartBefore.current = at;
    onCaretChange?.(at);
  };

  useLayoutEffect(() => {
    const element = area.current;
    if (!element) return;
    if (pendingCaret.current !== null && document.activeElement === element) {
      element.setSelectionRange(pendingCaret.current, pendingCaret.current);
    }
    pendingCaret.current = null;
    element.style.height = 'auto';
    element.style.height = `${element.scrollHeight}px`;
  }, [value.text]);

  useImperativeHandle(ref, () => ({
    focus: () => area.current?.focus(),
    focusAtEnd() {
      const element = area.current;
      if (!element) return;
      element.focus();
      element.setSelectionRange(element.value.length, element.value.length);
      moveCaret(element.value.length);
    },
    insertText(text) {
      const element = area.current;
      const at = element && document.activeElement === element ? element.selectionStart : value.text.length;
      const next = insertPlainText(value, at, text);
      pendingCaret.current = next.caret;
      onChange({ text: next.text, ranges: next.ranges });
      moveCaret(next.caret);
      element?.focus();
    },
    replace(next, at) {
      pendingCaret.current = at;
      onChange(next);
      moveCaret(at);
      area.current?.focus();
    },
  }));

  const pick = (item: MentionSuggestion) => {
    if (!trigger) return;
    const next = insertMention(value, trigger, caret, { id: item.id, type: item.kind, label: item.label });
    pendingCaret.current = next.caret;
    onChange({ text: next.text, ranges: next.ranges });
    moveCaret(next.caret);
    setSelected(0);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    selectionStartBefore.current = event.currentTarget.selectionStart;
    // An input method owns Enter, Escape and the arrows while it composes.
    if (isComposingKey(event)) return;
    if (onKeyDownFirst?.(event)) return;
    if (open) {
      if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
        event.preventDefault();
        const step = event.key === 'ArrowDown' ? 1 : -1;
        setSelected((active + step + items.length) % items.length);
        return;
      }
      if (event.key === 'Enter' || event.key === 'Tab') {
        event.preventDefault();
        pick(items[active]!);
        return;
      }
      if (event.key === 'Escape') {
        // Closing the list is all this Escape does; an edit in progress stays open.
        event.preventDefault();
        event.stopPropagation();
        setClosedAt(trigger!.start);
        return;
      }
    }
    if (event.key === 'Enter' && !event.shiftKey) {
      event.preventDefault();
      onSubmit();
    } else if (event.key === 'Escape' && onCancel) {
      event.preventDefault();
      onCancel();
    }
  };

  const onPaste = (event: ClipboardEvent<HTMLTextAreaElement>) => {
    const files = Array.from(event.clipboardData?.files ?? []);
    if (files.length > 0 && onPasteFiles?.(files)) event.preventDefault();
  };

  return (
    <div className={`mention-field${className ? ` ${className}` : ''}`}>
      {open && (
        <MentionSuggestionList
          items={items}
          selected={active}
          roles={roles}
          onPick={pick}
          onHover={setSelected}
          id={listId}
        />
      )}
      <textarea
        ref={area}
        rows={1}
        value={value.text}
        disabled={disabled}
        placeholder={placeholder}
        aria-label={ariaLabel}
        aria-autocomplete="list"
        aria-expanded={open}
        aria-controls={open ? listId : undefined}
        aria-activedescendant={open ? `${listId}-${active}` : undefined}
        onKeyDown={onKeyDown}
        onSelect={(event) => {
          const element = event.currentTarget;
          selectionStartBefore.current = element.selectionStart;
          if (element.selectionStart !== caret) moveCaret(element.selectionStart);
        }}
        onCompositionStart={(event) => {
          selectionStartBefore.current = event.currentTarget.selectionStart;
          setComposing(true);
        }}
        onCompositionEnd={() => setComposing(false)}
        onPaste={onPaste}
        onChange={(event) => {
          const element = event.currentTarget;
          const editStart = Math.min(selectionStartBefore.current, element.selectionStart);
          onChange(applyTextEdit(value, element.value, editStart));
          setClosedAt(null);
          setSelected(0);
          moveCaret(element.selectionStart);
        }}
      />
    </div>
  );
});
