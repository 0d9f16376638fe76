import { NoteSaver } from './noteSaver';

function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

describe('private note saving', () => {
  it('does not send a text equal to the saved one', async () => {
    const save = vi.fn(async (content: string) => content);
    const saver = new NoteSaver({ save, onFailure: vi.fn() });
    saver.setLoaded('hello');
    expect(await saver.save('  hello ')).toBeNull();
    expect(save).not.toHaveBeenCalled();
  });

  it('runs one save at a time and compares against the result of the previous one', async () => {
    const first = deferred<string>();
    const sent: string[] = [];
    const saver = new NoteSaver({
      save: (content) => {
        sent.push(content);
        return sent.length === 1 ? first.promise : Promise.resolve(content);
      },
      onFailure: vi.fn(),
    });
    const a = saver.save('draft');
    const b = saver.save('draft');
    await Promise.resolve();
    expect(sent).toEqual(['draft']);
    first.resolve('draft');
    expect(await a).toBe('draft');
    expect(await b).toBeNull();
    expect(sent).toEqual(['draft']);
  });

  it('keeps the typed text when the save fails and tries again next time', async () => {
    const onFailure = vi.fn();
    const save = vi
      .fn()
      .mockRejectedValueOnce(new Error('offline'))
      .mockImplementation(async (c: string) => c);
    const saver = new NoteSaver({ save, onFailure });
    saver.setLoaded('old');
    expect(await saver.save('new text')).toBeNull();
    expect(onFailure).toHaveBeenCalledTimes(1);
    expect(saver.saved).toBe('old');
    expect(await saver.save('new text')).toBe('new text');
  });
});
