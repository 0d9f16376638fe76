import type { RecorderLike } from './voiceRecorder';

/** A recorder that starts at once and, when stopped, hands over one chunk. */
export class FakeRecorder implements RecorderLike {
  state: RecorderLike['state'] = 'inactive';
  ondataavailable: RecorderLike['ondataavailable'] = null;
  onstart: RecorderLike['onstart'] = null;
  onstop: RecorderLike['onstop'] = null;
  constructor(readonly mimeType: string) {}
  start() {
    this.state = 'recording';
    this.onstart?.();
  }
  stop() {
    this.state = 'inactive';
    this.ondataavailable?.({ data: new Blob(['chunk']) });
    this.onstop?.();
  }
}
