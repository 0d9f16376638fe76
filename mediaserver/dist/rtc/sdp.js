// Small textual repairs of the answers our WebRTC stack writes, so that browsers accept them.
// Kept free of any WebRTC object so they can be tested on plain SDP text.
function split(sdp) {
    const lines = sdp.split(/\r?\n/).filter((l) => l.length > 0);
    const session = [];
    const sections = [];
    for (const line of lines) {
        if (line.startsWith('m='))
            sections.push({ lines: [line] });
        else if (sections.length)
            sections[sections.length - 1].lines.push(line);
        else
            session.push(line);
    }
    return { session, sections };
}
function join(session, sections) {
    return [...session, ...sections.flatMap((s) => s.lines)].join('\r\n') + '\r\n';
}
const midOf = (s) => s.lines.find((l) => l.startsWith('a=mid:'))?.slice('a=mid:'.length);
const portOf = (s) => Number(s.lines[0].split(' ')[1]);
const setPort = (s, port) => {
    const parts = s.lines[0].split(' ');
    parts[1] = String(port);
    s.lines[0] = parts.join(' ');
};
const LOOPBACK = new Set(['127.0.0.1', '::1']);
/** True when an ICE candidate line (with or without the `a=` prefix) names a loopback address. */
export function isLoopbackCandidate(candidate) {
    const fields = candidate.replace(/^a=/, '').split(' ');
    return LOOPBACK.has(fields[4] ?? '');
}
/**
 * Repairs an answer against its offer:
 * - a section the offer kept open but the answer marks inactive is written with port 0 by our
 *   stack, which browsers read as a rejected (stopped) section; it keeps the discard port instead,
 *   so the transceiver can be used for a later track;
 * - a section the offer rejected stays rejected and leaves the BUNDLE group;
 * - only loopback candidates remain, so media never leaves this machine.
 */
export function repairAnswer(answer, offer) {
    const offered = new Map();
    for (const s of split(offer).sections) {
        const mid = midOf(s);
        if (mid !== undefined)
            offered.set(mid, portOf(s));
    }
    const { session, sections } = split(answer);
    const bundled = [];
    for (const s of sections) {
        const mid = midOf(s);
        const offerPort = mid === undefined ? undefined : offered.get(mid);
        if (offerPort === 0)
            setPort(s, 0);
        else if (portOf(s) === 0 && offerPort !== undefined)
            setPort(s, 9);
        s.lines = s.lines.filter((l) => !l.startsWith('a=candidate:') || isLoopbackCandidate(l));
        if (mid !== undefined && portOf(s) !== 0)
            bundled.push(mid);
    }
    const groupIndex = session.findIndex((l) => l.startsWith('a=group:BUNDLE'));
    const group = `a=group:BUNDLE ${bundled.join(' ')}`;
    if (groupIndex >= 0)
        session[groupIndex] = group;
    else if (bundled.length)
        session.push(group);
    return join(session, sections);
}
//# sourceMappingURL=sdp.js.map