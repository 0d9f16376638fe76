import { AxiosError, AxiosHeaders } from 'axios';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { ConversationMessage, ConversationSummary, FriendSearchResult } from '../../core/api/types';
import { createSendGate } from '../composer';
import { createFriendSearch, sendConversationText, type SendDeps, type SendField } from './conversationOperations';

const refused = (status: number) =>
  new AxiosError('refused', 'ERR', undefined, undefined, {
    status,
    statusText: '',
    data: {},
    headers: {},
    config: { headers: new AxiosHeaders() },
  });

function harness(over: Partial<SendDeps> = {}) {
  const calls: string[] = [];
  let fieldText = '';
  const deps: SendDeps = {
    createDirect: vi.fn(async (userId: string) => {
      calls.push(`create ${userId}`);
      return { id: 'new-conv' } as ConversationSummary;
    }),
    adopt: vi.fn((summary: ConversationSummary) => void calls.push(`adopt ${summary.id}`)),
    refreshFriends: vi.fn(async () => void calls.push('friends')),
    send: vi.fn(async (conversationId: string, body: { content: string }) => {
      calls.push(`send ${conversationId} ${body.content}`);
      return { id: 'm1' } as ConversationMessage;
    }),
    append: vi.fn(() => void calls.push('append')),
    fail: vi.fn(() => void calls.push('toast')),
    ...over,
  };
  const field: SendField = {
    clear: () => void (fieldText = ''),
    current: () => fieldText,
    restore: (text) => void (fieldText = text),
  };
  return { calls, deps, field, type: (text: string) => (fieldText = text), text: () => fieldText };
}

const input = (over: Partial<Parameters<typeof sendConversationText>[2]> = {}) => ({
  text: 'hello',
  conversationId: 'c1',
  draftUserId: null,
  linkPreview: null,
  suppressLinkPreview: false,
  ...over,
});

describe('sending into a conversation', () => {
  it('a draft creates and selects the conversation and refreshes friends before the message goes out', async () => {
    const h = harness();
    h.type('hello');
    await sendConversationText(createSendGate(), h.deps, input({ conversationId: null, draftUserId: 'u2' }), h.field);
    expect(h.calls).toEqual(['create u2', 'adopt new-conv', 'friends', 'send new-conv hello', 'append']);
    expect(h.text()).toBe('');
  });

  it('with neither a conversation nor a draft person nothing is sent and the text stays', async () => {
    const h = harness();
    h.type('keep me');
    await sendConversationText(createSendGate(), h.deps, input({ text: 'keep me', conversationId: null }), h.field);
    expect(h.calls).toEqual([]);
    expect(h.text()).toBe('keep me');
  });

  it.each([
    ['a refusal reloads friends and puts the text back', 403, null, ['friends', 'toast'], 'hello'],
    ['another failure only puts the text back', 500, null, ['toast'], 'hello'],
    ['text typed meanwhile is kept', 403, 'newer', ['friends', 'toast'], 'newer'],
  ])('%s', async (_, status, typedMeanwhile, calls, left) => {
    const h = harness({
      send: vi.fn(async () => {
        if (typedMeanwhile) h.type(typedMeanwhile);
        throw refused(status);
      }),
    });
    h.type('hello');
    await sendConversationText(createSendGate(), h.deps, input(), h.field);
    expect(h.calls).toEqual(calls);
    expect(h.text()).toBe(left);
  });

  it('a second Enter during a send is ignored', async () => {
    let release = () => {};
    const h = harness({
      send: vi.fn(() => new Promise<ConversationMessage>((resolve) => (release = () => resolve({ id: 'm' } as never)))),
    });
    const gate = createSendGate();
    h.type('one');
    const first = sendConversationText(gate, h.deps, input({ text: 'one' }), h.field);
    h.type('two');
    await sendConversationText(gate, h.deps, input({ text: 'two' }), h.field);
    release();
    await first;
    expect(h.deps.send).toHaveBeenCalledTimes(1);
    expect(h.text()).toBe('two');
  });
});

describe('user search', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  function searchHarness() {
    const answers = new Map<string, (results: FriendSearchResult[]) => void>();
    const shown: string[][] = [];
    const search = vi.fn(
      (query: string) => new Promise<FriendSearchResult[]>((resolve) => answers.set(query, resolve)),
    );
    const controller = createFriendSearch({
      search,
      setResults: (results) => shown.push(results.map((r) => r.username)),
      setLoading: () => {},
      setTimeout: (run, ms) => setTimeout(run, ms),
      clearTimeout: (handle) => clearTimeout(handle as ReturnType<typeof setTimeout>),
    });
    return { answers, shown, search, controller };
  }
  const result = (username: string) => ({ username }) as FriendSearchResult;

  it('one character sends nothing; two send one request 240 ms after the last keystroke', async () => {
    const h = searchHarness();
    h.controller.update('a');
    await vi.advanceTimersByTimeAsync(1000);
    expect(h.search).not.toHaveBeenCalled();
    h.controller.update('ay');
    await vi.advanceTimersByTimeAsync(239);
    expect(h.search).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(h.search).toHaveBeenCalledExactlyOnceWith('ay');
  });

  it('drops the answer of an older text', async () => {
    const h = searchHarness();
    h.controller.update('ay');
    await vi.advanceTimersByTimeAsync(240);
    h.controller.update('ayl');
    await vi.advanceTimersByTimeAsync(240);
    h.answers.get('ayl')!([result('aylin')]);
    await vi.advanceTimersByTimeAsync(0);
    h.answers.get('ay')!([result('stale')]);
    await vi.advanceTimersByTimeAsync(0);
    expect(h.shown.at(-1)).toEqual(['aylin']);
    expect(h.shown.flat()).not.toContain('stale');
  });
});
