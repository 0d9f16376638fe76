import type { Dictionary } from '../../types';

export default {
  'directory.canResubmitAt': 'You can apply again after {date}.',
  'directory.categoryLabel': 'Category',
  'directory.description': 'Apply to list your server; the platform team reviews it.',
  'directory.descriptionLabel': 'Short description',
  'directory.descriptionPlaceholder': 'What is your server about?',
  'directory.error.loadFailed': 'The directory status could not be loaded.',
  'directory.error.submitFailed': 'The application could not be sent.',
  'directory.error.withdrawFailed': 'Could not leave the directory.',
  'directory.resubmit': 'Apply again',
  'directory.reviewNote': 'Review note: {note}',
  'directory.status.Approved': 'Listed',
  'directory.status.Delisted': 'Delisted',
  'directory.status.Pending': 'Under review',
  'directory.status.Rejected': 'Rejected',
  'directory.submit': 'Apply to the directory',
  'directory.tabTitle': 'Discovery directory',
  'directory.tagsLabel': 'Tags (comma separated)',
  'directory.withdraw': 'Remove from directory',
} satisfies Dictionary;
