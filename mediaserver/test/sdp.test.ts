import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { isLoopbackCandidate, repairAnswer } from '../src/rtc/sdp.js';

const section = (kind: string, port: number, mid: string, extra: string[] = []) => [
  `m=${kind} ${port} UDP/TLS/RTP/SAVPF 111`,
  `a=mid:${mid}`,
  ...extra,
];
const sdp = (bundle: string[], ...sections: string[][]) =>
  ['v=0', 'o=- 1 1 IN IP4 0.0.0.0', 's=-', 't=0 0', `a=group:BUNDLE ${bundle.join(' ')}`, ...sections.flat()].join(
    '\r\n',
  ) + '\r\n';

const portOf = (text: string, mid: string) => {
  const lines = text.split('\r\n');
  const at = lines.indexOf(`a=mid:${mid}`);
  return Number(lines[at - 1]!.split(' ')[1]);
};
const bundleOf = (text: string) =>
  text
    .split('\r\n')
    .find((l) => l.startsWith('a=group:BUNDLE'))!
    .split(' ')
    .slice(1);

describe('answer repairs', () => {
  test('inactive sections the offer kept open stay open and bundled; rejected ones stay rejected', () => {
    const offer = sdp(
      ['0', '1', '2'],
      section('application', 9, '0'),
      section('audio', 9, '1'),
      section('audio', 0, '2'),
    );
    const answer = sdp(
      ['0', '1', '2'],
      section('application', 9, '0'),
      section('audio', 0, '1', ['a=inactive']),
      section('audio', 9, '2', ['a=inactive']),
    );
    const repaired = repairAnswer(answer, offer);
    assert.deepEqual([portOf(repaired, '0'), portOf(repaired, '1'), portOf(repaired, '2')], [9, 9, 0]);
    assert.deepEqual(bundleOf(repaired), ['0', '1']);
  });

  test('only loopback candidates are kept', () => {
    const candidates = [
      'a=candidate:1 1 udp 2130706431 127.0.0.1 50000 typ host',
      'a=candidate:2 1 udp 2130706431 192.168.1.20 50001 typ host',
      'a=candidate:3 1 udp 2130706431 ::1 50002 typ host',
    ];
    const offer = sdp(['0'], section('audio', 9, '0'));
    const repaired = repairAnswer(sdp(['0'], section('audio', 9, '0', candidates)), offer);
    assert.deepEqual(
      repaired
        .split('\r\n')
        .filter((l) => l.startsWith('a=candidate'))
        .map((l) => l.split(' ')[4]),
      ['127.0.0.1', '::1'],
    );
  });

  test('loopback test of trickled candidates', () => {
    const table: [string, boolean][] = [
      ['candidate:1 1 udp 1 127.0.0.1 5000 typ host', true],
      ['candidate:1 1 udp 1 ::1 5000 typ host', true],
      ['candidate:1 1 udp 1 10.0.0.2 5000 typ host', false],
      ['candidate:1 1 udp 1 abcd.local 5000 typ host', false],
      ['', false],
    ];
    for (const [line, expected] of table) assert.equal(isLoopbackCandidate(line), expected, line);
  });
});
