import type { Dictionary } from '../../types';

export default {
  'chat.poll.composer.kicker': 'Poll',
  'chat.poll.composer.title': 'Create a new poll',
  'chat.poll.composer.subtitle': 'Add 2-8 options for the channel to vote on.',
  'chat.poll.composer.questionLabel': 'Question',
  'chat.poll.composer.questionPlaceholder': 'What should we play tonight?',
  'chat.poll.composer.optionsLabel': 'Options',
  'chat.poll.composer.optionPlaceholder': 'Option {index}',
  'chat.poll.composer.removeOption': 'Remove option',
  'chat.poll.composer.addOption': 'Add option',
  'chat.poll.composer.multipleChoice': 'Allow voting for multiple options',
  'chat.poll.composer.durationLabel': 'Duration',
  'chat.poll.composer.duration.unlimited': 'No deadline',
  'chat.poll.composer.duration.h1': '1 hour',
  'chat.poll.composer.duration.h4': '4 hours',
  'chat.poll.composer.duration.h8': '8 hours',
  'chat.poll.composer.duration.d1': '1 day',
  'chat.poll.composer.duration.d3': '3 days',
  'chat.poll.composer.duration.d7': '7 days',
  'chat.poll.composer.create': 'Send poll',
  'chat.poll.composer.creating': 'Sending…',
} satisfies Dictionary;
