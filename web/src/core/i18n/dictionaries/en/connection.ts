import type { Dictionary } from '../../types';

export default {
  'connection.connecting': 'Connecting...',
  'connection.disconnectedBody':
    'Messages and realtime presence are paused. Automatic retries are still running, or you can reconnect now.',
  'connection.disconnectedTitle': 'Connection lost',
  'connection.noteOffline': 'offline',
  'connection.noteSync': 'sync',
  'connection.reconnect': 'Reconnect',
  'connection.reconnectingBody':
    'The live session is being restored. Rooms, messages, and presence data are loading back in.',
  'connection.reconnectingTitle': 'Reconnecting',
} satisfies Dictionary;
