import type { Dictionary } from '../../types';

export default {
  'storage.notReady': 'The file storage is not ready.',
  'storage.tooLarge': 'The file is larger than the allowed limit.',
  'storage.unreachable': 'A secure connection to the file storage could not be made.',
  'storage.uploadFailed': 'The file could not be uploaded ({status}).',
} satisfies Dictionary;
