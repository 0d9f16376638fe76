import { act, fireEvent, render, screen } from '@testing-library/react';
import { setLocalePreference } from '../../core/i18n';
import { deferred } from '../../test/fixtures/storeFixtures';
import { FakeRecorder } from './fakeRecorder.testing';
import { VoiceMessageButton } from './VoiceMessageButton';

const recorders: FakeMediaRecorder[] = [];

/** The browser's recorder, as the voice message button builds it. */
class FakeMediaRecorder extends FakeRecorder {
  static isTypeSupported = (type: string) => type === 'audio/webm';
  constructor(_stream: MediaStream, options: { mimeType: string }) {
    super(options.mimeType);
    recorders.push(this);
  }
}

let grant: ReturnType<typeof deferred<MediaStream>>;
let trackStop: ReturnType<typeof vi.fn>;

beforeEach(() => {
  setLocalePreference('en');
  recorders.length = 0;
  trackStop = vi.fn();
  grant = deferred<MediaStream>();
  vi.stubGlobal('MediaRecorder', FakeMediaRecorder);
  Object.defineProperty(navigator, 'mediaDevices', {
    configurable: true,
    value: { getUserMedia: vi.fn(() => grant.promise) },
  });
});

afterEach(() => vi.unstubAllGlobals());

const microphone = () => ({ getTracks: () => [{ stop: trackStop }] }) as unknown as MediaStream;

describe('a voice message belongs to its channel', () => {
  it.each([
    ['recording', 'the channel changes'],
    ['recording', 'the composer closes'],
    ['waiting for the microphone prompt', 'the channel changes'],
    ['waiting for the microphone prompt', 'the composer closes'],
  ])('while %s and %s, nothing is kept and the microphone is released', async (phase, exit) => {
    const onRecorded = vi.fn();
    const view = render(<VoiceMessageButton channelId="a" disabled={false} onRecorded={onRecorded} />);
    fireEvent.click(screen.getByRole('button', { name: 'Record voice message' }));
    if (phase === 'recording') {
      await act(async () => grant.resolve(microphone()));
      expect(screen.getByRole('button', { name: 'Stop recording' })).toBeInTheDocument();
    }

    if (exit === 'the channel changes') {
      view.rerender(<VoiceMessageButton channelId="b" disabled={false} onRecorded={onRecorded} />);
      expect(screen.getByRole('button', { name: 'Record voice message' })).toBeInTheDocument();
    } else {
      view.unmount();
    }
    // A prompt answered after the exit hands its microphone straight back.
    await act(async () => grant.resolve(microphone()));

    expect(trackStop).toHaveBeenCalled();
    expect(recorders.filter((recorder) => recorder.state === 'recording')).toEqual([]);
    expect(onRecorded).not.toHaveBeenCalled();
  });

  it('a recording stopped in its channel is handed over', async () => {
    const onRecorded = vi.fn();
    render(<VoiceMessageButton channelId="a" disabled={false} onRecorded={onRecorded} />);
    fireEvent.click(screen.getByRole('button', { name: 'Record voice message' }));
    await act(async () => grant.resolve(microphone()));
    fireEvent.click(screen.getByRole('button', { name: 'Stop recording' }));
    expect(onRecorded).toHaveBeenCalledTimes(1);
    expect(trackStop).toHaveBeenCalled();
  });
});
