import type { PollDraft } from '../../core/api/types';

export const POLL_QUESTION_MAX = 200;
export const POLL_OPTION_MAX = 80;
export const POLL_MIN_OPTIONS = 2;
export const POLL_MAX_OPTIONS = 8;
/** Hours; null is no deadline. */
export const POLL_DURATIONS = [null, 1, 4, 8, 24, 72, 168] as const;
export type PollDuration = (typeof POLL_DURATIONS)[number];

export interface PollForm {
  question: string;
  options: string[];
  multipleChoice: boolean;
  durationHours: PollDuration;
}

export const emptyPollForm = (): PollForm => ({
  question: '',
  options: ['', ''],
  multipleChoice: false,
  durationHours: 24,
});

/** The draft to send, or null while the form is not valid: a question and two distinct options. */
export function pollDraftFrom(form: PollForm): PollDraft | null {
  const question = form.question.trim();
  const options = form.options.map((o) => o.trim()).filter(Boolean);
  if (!question || options.length < POLL_MIN_OPTIONS) return null;
  const lowered = options.map((o) => o.toLocaleLowerCase());
  if (new Set(lowered).size !== lowered.length) return null;
  return { question, options, multipleChoice: form.multipleChoice, durationHours: form.durationHours };
}
