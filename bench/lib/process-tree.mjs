// Memory of a process and everything it started (Qt WebEngine runs its page, GPU and utility work
// in child processes), read from /proc.
import { readFileSync, readdirSync } from 'node:fs';

/** State, parent and process group of a process, or null when it is gone. */
function statOf(pid) {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    // The command name sits in parentheses and may hold spaces: read after the last ')'.
    const [state, parent, group] = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    return { state, parent: Number(parent), group: Number(group) };
  } catch {
    return null;
  }
}

const pids = () => readdirSync('/proc').filter((entry) => /^\d+$/.test(entry));

/** True while a process of group `group` still runs (zombies waiting to be reaped do not count). */
export function groupRunning(group) {
  return pids().some((pid) => {
    const stat = statOf(pid);
    return stat !== null && stat.group === group && stat.state !== 'Z';
  });
}

/** `root` and all its descendants that are alive now. */
export function processTree(root) {
  const children = new Map();
  for (const entry of pids()) {
    const parent = statOf(entry)?.parent;
    if (parent === undefined) continue;
    if (!children.has(parent)) children.set(parent, []);
    children.get(parent).push(Number(entry));
  }
  const tree = [];
  const queue = [root];
  while (queue.length > 0) {
    const pid = queue.shift();
    tree.push(pid);
    queue.push(...(children.get(pid) ?? []));
  }
  return tree;
}

function kibField(text, name) {
  const match = text.match(new RegExp(`^${name}:\\s+(\\d+) kB`, 'm'));
  return match ? Number(match[1]) * 1024 : 0;
}

/** One size field of /proc/<pid>/status (VmRSS, VmHWM, ...) in bytes; 0 when the process is gone. */
export function statusBytes(pid, name) {
  try {
    return kibField(readFileSync(`/proc/${pid}/status`, 'utf8'), name);
  } catch {
    return 0;
  }
}

/**
 * Resident set (RSS, pages shared between the processes counted in each) and proportional set
 * (PSS, shared pages split between their users: the fairer total) of `root`'s tree, in bytes.
 */
export function treeMemory(root) {
  let rss = 0;
  let pss = 0;
  let processes = 0;
  for (const pid of processTree(root)) {
    try {
      rss += kibField(readFileSync(`/proc/${pid}/status`, 'utf8'), 'VmRSS');
      pss += kibField(readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8'), 'Pss');
      processes += 1;
    } catch {
      // Ended between the listing and the read.
    }
  }
  return { rss, pss, processes };
}
