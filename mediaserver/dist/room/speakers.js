// Who is speaking, from the audio level each sender writes into its RTP header extension
// (0 = loudest, 127 = silence, in -dBov).
/** Louder than this (a smaller -dBov value) counts as voice. */
export const ACTIVE_LEVEL = 50;
/** Packets looked at: the last half second. */
export const WINDOW_MS = 500;
/** Share of loud packets in the window that makes a speaker active. */
export const MIN_ACTIVE_SHARE = 0.2;
/** Sliding window of one participant's audio levels. */
export class SpeakingLevels {
    samples = [];
    add(level, at) {
        this.samples.push({ at, level });
        this.prune(at);
    }
    prune(now) {
        const from = now - WINDOW_MS;
        let drop = 0;
        while (drop < this.samples.length && this.samples[drop].at < from)
            drop += 1;
        if (drop)
            this.samples.splice(0, drop);
    }
    /** Linear level 0..1 when active, or null when not speaking. */
    activeLevel(now) {
        this.prune(now);
        if (this.samples.length === 0)
            return null;
        const loud = this.samples.filter((s) => s.level < ACTIVE_LEVEL);
        if (loud.length / this.samples.length < MIN_ACTIVE_SHARE)
            return null;
        const mean = loud.reduce((sum, s) => sum + Math.pow(10, -s.level / 20), 0) / loud.length;
        return Math.min(1, mean);
    }
}
/** Reads the audio level byte of the header extension: the low seven bits. */
export function parseAudioLevel(payload) {
    return payload.length >= 1 ? payload[0] & 0x7f : null;
}
/** The speaker changes to announce: who became active (with a level) and who went quiet. */
export function speakerChanges(previous, current) {
    const changes = [];
    for (const [sid, level] of current)
        if (!previous.has(sid))
            changes.push({ sid, level, active: true });
    for (const sid of previous.keys())
        if (!current.has(sid))
            changes.push({ sid, level: 0, active: false });
    return changes;
}
//# sourceMappingURL=speakers.js.map