import type { Dictionary } from '../../types';

export default {
  'discover.alreadyMember': 'Already a member',
  'discover.category.all': 'All',
  'discover.category.diger': 'Other',
  'discover.category.egitim': 'Education',
  'discover.category.muzik': 'Music',
  'discover.category.oyun': 'Gaming',
  'discover.category.sanat': 'Art',
  'discover.category.topluluk': 'Community',
  'discover.category.yazilim': 'Software',
  'discover.empty': 'No servers match this filter.',
  'discover.error.joinFailed': 'Could not join the server.',
  'discover.error.loadFailed': 'The directory could not be loaded.',
  'discover.join': 'Join',
  'discover.kicker': 'Discover',
  'discover.memberCount': { one: '{count} member', other: '{count} members' },
  'discover.searchPlaceholder': 'Search servers…',
  'discover.subtitle': 'Browse listed communities and join one.',
  'discover.title': 'Discover servers',
} satisfies Dictionary;
