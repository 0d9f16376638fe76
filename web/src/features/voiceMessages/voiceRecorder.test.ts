import { FakeRecorder } from './fakeRecorder.testing';
import { formatElapsed, VoiceRecorder, type RecorderEnv } from './voiceRecorder';

function setup(supported: string[] = ['audio/webm']) {
  vi.useFakeTimers();
  const trackStop = vi.fn();
  const stream = { getTracks: () => [{ stop: trackStop }] } as unknown as MediaStream;
  const env: RecorderEnv = {
    isTypeSupported: (type) => supported.includes(type),
    getUserMedia: vi.fn(async () => stream),
    createRecorder: (_stream, mimeType) => new FakeRecorder(mimeType),
    now: () => Date.now(),
    setInterval: (fn, ms) => setInterval(fn, ms),
    clearInterval: (h) => clearInterval(h as ReturnType<typeof setInterval>),
    setTimeout: (fn, ms) => setTimeout(fn, ms),
    clearTimeout: (h) => clearTimeout(h as ReturnType<typeof setTimeout>),
  };
  const files: File[] = [];
  const elapsed: number[] = [];
  const recorder = new VoiceRecorder(env, {
    onElapsed: (ms) => elapsed.push(ms),
    onRecordingChange: () => undefined,
    onFile: (f) => files.push(f),
  });
  return { recorder, env, files, elapsed, trackStop };
}

afterEach(() => vi.useRealTimers());

describe('voice recorder', () => {
  it('stops by itself at 60 seconds and hands over the file', async () => {
    const { recorder, files, elapsed, trackStop } = setup();
    expect(await recorder.start()).toBe('started');
    vi.advanceTimersByTime(59_750);
    expect(recorder.recording).toBe(true);
    expect(formatElapsed(elapsed.at(-1)!)).toBe('0:59');
    vi.advanceTimersByTime(250);
    expect(recorder.recording).toBe(false);
    expect(trackStop).toHaveBeenCalled();
    expect(files).toHaveLength(1);
    expect(files[0]!.name).toMatch(/^voice-\d+\.webm$/);
    expect(files[0]!.type).toBe('audio/webm');
    expect(elapsed.at(-1)).toBe(0);
  });

  it('drops a cancelled recording and releases the microphone', async () => {
    const { recorder, files, trackStop } = setup(['audio/mp4']);
    await recorder.start();
    recorder.cancel();
    expect(files).toEqual([]);
    expect(trackStop).toHaveBeenCalled();
  });

  it('names an mp4 recording .m4a', async () => {
    const { recorder, files } = setup(['audio/mp4']);
    await recorder.start();
    recorder.stop();
    expect(files[0]!.name).toMatch(/\.m4a$/);
  });

  it('reports an unsupported browser and a refused microphone', async () => {
    expect(await setup([]).recorder.start()).toBe('unsupported');
    const { recorder, env } = setup();
    env.getUserMedia = async () => Promise.reject(new DOMException('no', 'NotAllowedError'));
    expect(await recorder.start()).toBe('denied');
    expect(recorder.recording).toBe(false);
  });
});
