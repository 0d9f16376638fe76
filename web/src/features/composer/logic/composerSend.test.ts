import type { ServerCommand, UploadSession } from '../../../core/api/types';
import type { PendingAttachment } from './attachmentRules';
import { performSend, precheckSend, type ComposerDraft, type SendSteps } from './composerSend';
import { createSendGate } from './sendGate';

const file = (name: string, size = 10) => new File(['x'.repeat(size)], name, { type: 'text/plain' });
const entry = (id: string, fields: Partial<PendingAttachment> = {}): PendingAttachment => ({
  id,
  file: file(`${id}.txt`),
  previewUrl: null,
  objectKey: null,
  publicUrl: null,
  status: 'pending',
  error: null,
  ...fields,
});
const command = (id: string, name: string, bot = 'Bot'): ServerCommand => ({
  id,
  name,
  description: `${name} things`,
  botDisplayName: bot,
});

function draft(overrides: Partial<ComposerDraft> = {}): ComposerDraft {
  return {
    value: { text: 'hello', ranges: [] },
    replyToMessageId: null,
    attachments: [],
    commands: [],
    chosenCommand: null,
    linkPreview: null,
    linkPreviewDismissed: false,
    ...overrides,
  };
}

/** Records every step; uploads of the names in `failing` fail once each. */
function fakeSteps(failing: string[] = []) {
  const calls: string[] = [];
  const sent: unknown[] = [];
  const patches = new Map<string, Partial<PendingAttachment>>();
  const pendingFailures = new Set(failing);
  const steps: SendSteps = {
    createSession: async (body) => {
      calls.push(`session:${body.fileName}`);
      return { uploadUrl: 'u', fields: {}, objectKey: `key/${body.fileName}`, publicUrl: `pub/${body.fileName}` };
    },
    upload: async (_session: UploadSession, f: File) => {
      calls.push(`upload:${f.name}`);
      if (pendingFailures.delete(f.name)) throw new Error('storage down');
    },
    patch: (id, fields) => patches.set(id, { ...patches.get(id), ...fields }),
    errorText: () => 'The file could not be uploaded',
    sendMessage: async (body) => {
      calls.push('send');
      sent.push(body);
    },
    executeCommand: async (id, raw) => {
      calls.push(`command:${id}:${raw}`);
    },
    sendErrorText: () => 'The message could not be sent',
  };
  return { steps, calls, sent, patches };
}

describe('sending from the composer', () => {
  it('resumes after a failed upload with the files that are not uploaded yet', async () => {
    const { steps, calls, patches } = fakeSteps(['b.txt']);
    const entries = [entry('a'), entry('b'), entry('c')];

    const first = await performSend(draft({ attachments: entries }), steps);
    expect(first).toEqual({ kind: 'failed', message: 'The file could not be uploaded', uploadFailed: true });
    expect(patches.get('a')).toMatchObject({ status: 'uploaded', objectKey: 'key/a.txt', publicUrl: 'pub/a.txt' });
    expect(patches.get('b')).toMatchObject({ status: 'error', error: 'The file could not be uploaded' });
    expect(patches.has('c')).toBe(false);

    // The view applies the patches to its entries; the next try gets them back.
    const again = entries.map((e) => ({ ...e, ...patches.get(e.id) }));
    calls.length = 0;
    expect(await performSend(draft({ attachments: again }), steps)).toEqual({ kind: 'sent' });
    expect(calls).toEqual(['session:b.txt', 'upload:b.txt', 'session:c.txt', 'upload:c.txt', 'send']);
  });

  it('sends encoded mentions, the reply, the uploaded files and the link preview', async () => {
    const { steps, sent } = fakeSteps();
    const preview = { url: 'https://a.test', title: 'A', description: null, siteName: null, imageUrl: null };
    await performSend(
      draft({
        value: {
          text: ' hi @ann https://a.test ',
          ranges: [{ id: 'u1', type: 'user', label: 'ann', start: 4, end: 8 }],
        },
        replyToMessageId: 'm1',
        attachments: [entry('a', { objectKey: 'key/old', status: 'uploaded' })],
        linkPreview: preview,
      }),
      steps,
    );
    expect(sent).toEqual([
      {
        content: 'hi <@u1> https://a.test',
        replyToMessageId: 'm1',
        attachments: [{ objectKey: 'key/old', fileName: 'a.txt' }],
        linkPreview: preview,
      },
    ]);
  });

  it('marks a dismissed preview as suppressed and sends none', async () => {
    const { steps, sent } = fakeSteps();
    const preview = { url: 'https://a.test', title: 'A', description: null, siteName: null, imageUrl: null };
    await performSend(
      draft({ value: { text: 'https://a.test', ranges: [] }, linkPreview: preview, linkPreviewDismissed: true }),
      steps,
    );
    expect(sent[0]).toEqual({
      content: 'https://a.test',
      replyToMessageId: null,
      attachments: [],
      suppressLinkPreview: true,
    });
  });

  it.each<[string, Partial<ComposerDraft>, ReturnType<typeof precheckSend>]>([
    ['blank text without files', { value: { text: '  \n', ranges: [] } }, { kind: 'nothing' }],
    ['blank text with a file', { value: { text: ' ', ranges: [] }, attachments: [entry('a')] }, null],
    [
      'a name two bots offer, none picked',
      { value: { text: '/roll 2d6', ranges: [] }, commands: [command('1', 'roll', 'A'), command('2', 'roll', 'B')] },
      { kind: 'refused', reason: 'ambiguousCommand' },
    ],
    [
      'a command with a reply pending',
      { value: { text: '/roll', ranges: [] }, commands: [command('1', 'roll')], replyToMessageId: 'm1' },
      { kind: 'refused', reason: 'commandWithExtras' },
    ],
    [
      'a command with a file pending',
      { value: { text: '/roll', ranges: [] }, commands: [command('1', 'roll')], attachments: [entry('a')] },
      { kind: 'refused', reason: 'commandWithExtras' },
    ],
    [
      'an unknown command is plain text',
      { value: { text: '/shrug', ranges: [] }, commands: [command('1', 'roll')] },
      null,
    ],
  ])('precheck: %s', (_name, overrides, expected) => {
    expect(precheckSend(draft(overrides))).toEqual(expected);
  });

  it('runs the one command of the typed name with the whole trimmed text and sends no message', async () => {
    const { steps, calls } = fakeSteps();
    const outcome = await performSend(
      draft({ value: { text: ' /ROLL 2d6 ', ranges: [] }, commands: [command('7', 'roll')] }),
      steps,
    );
    expect(outcome).toEqual({ kind: 'commandRun' });
    expect(calls).toEqual(['command:7:/ROLL 2d6']);
  });

  it('runs the picked command when two bots offer the name', async () => {
    const { steps, calls } = fakeSteps();
    const b = command('2', 'roll', 'B');
    await performSend(
      draft({ value: { text: '/roll', ranges: [] }, commands: [command('1', 'roll', 'A'), b], chosenCommand: b }),
      steps,
    );
    expect(calls).toEqual(['command:2:/roll']);
  });
});

describe('send gate', () => {
  it('lets one send run and drops the ones that arrive meanwhile', async () => {
    const gate = createSendGate();
    let release!: () => void;
    const started: string[] = [];
    const slow = () =>
      new Promise<void>((resolve) => {
        started.push('text');
        release = resolve;
      });
    const first = gate.run(slow);
    expect(gate.busy).toBe(true);
    const gif = gate.run(async () => void started.push('gif'));
    const sticker = gate.run(async () => void started.push('sticker'));
    expect(await gif).toBe(false);
    expect(await sticker).toBe(false);
    release();
    expect(await first).toBe(true);
    expect(gate.busy).toBe(false);
    expect(await gate.run(async () => void started.push('later'))).toBe(true);
    expect(started).toEqual(['text', 'later']);
  });

  it('opens again after a failing send', async () => {
    const gate = createSendGate();
    await expect(gate.run(async () => Promise.reject(new Error('boom')))).rejects.toThrow('boom');
    expect(gate.busy).toBe(false);
  });
});
