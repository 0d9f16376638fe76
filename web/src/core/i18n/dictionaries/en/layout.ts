import type { Dictionary } from '../../types';

// Texts of the app page's own frames: channel headers and the centre views that stand in until
// the timeline, voice and forum views arrive.
export default {
  'layout.center.announcementKicker': 'Announcement channel',
  'layout.center.forumKicker': 'Forum',
  'layout.center.stageKicker': 'Stage',
  'layout.center.textKicker': 'Text channel',
  'layout.center.voiceBody':
    'Pick the room in the channel list to join it. Who is in the room shows under its name there.',
  'layout.center.voiceJoinedBody':
    'You are in this room. Mute, deafen and leave with the buttons next to your name, under the channel list.',
  'layout.center.voiceListeningBody':
    'You are in this room as a listener: no microphone is in use, so the others cannot hear you. Deafen and leave with the buttons next to your name, under the channel list.',
  'layout.center.voiceKicker': 'Voice room',
  'layout.center.welcomeBody': 'This is the beginning of the channel. Messages will gather here.',
  'layout.center.welcomeTitle': 'Welcome to #{name}',
  'layout.dock.aria': 'Your account',
  'layout.mainAria': 'Channel content',
  'layout.membersAria': 'Member list',
  'layout.dock.editProfile': 'Edit profile',
  'layout.dock.screenShare': 'Screen share',
  'layout.dock.profile': 'Profile',
  'layout.dock.presenceAria': 'Presence: {status}',
  'layout.dock.ping': 'Ping',
  'layout.dock.ping.offline': 'no connection',
  'layout.dock.ping.connecting': 'connecting',
  'layout.dock.voice.server': 'Voice server',
  'layout.dock.voice.call': 'Voice chat',
  'layout.dock.voice.notConnected': 'not connected',
  'layout.dock.voice.connecting': 'connecting',
  'layout.dock.voice.excellent': 'excellent',
  'layout.dock.voice.good': 'good',
  'layout.dock.voice.poor': 'weak',
  'layout.dock.voice.lost': 'connection lost',
  'layout.dock.voice.measuring': 'measuring',
} satisfies Dictionary;
