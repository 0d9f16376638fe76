// Command-line handling shared by the benchmarks: --help prints the script's usage, numbers must be
// whole and positive.
import { parseArgs } from 'node:util';

/**
 * `numbers` maps an option name to its default; the answer holds each as a number.
 * Prints `usage` and exits on --help; exits with a message on a bad value.
 */
export function readOptions(usage, numbers) {
  const options = { help: { type: 'boolean', default: false } };
  for (const name of Object.keys(numbers)) options[name] = { type: 'string' };
  let values;
  try {
    ({ values } = parseArgs({ args: process.argv.slice(2), options, strict: true }));
  } catch (error) {
    fail(`${error.message}\n\n${usage}`);
  }
  if (values.help) {
    console.log(usage);
    process.exit(0);
  }
  const result = {};
  for (const [name, fallback] of Object.entries(numbers)) {
    const value = Number(values[name] ?? fallback);
    if (!Number.isInteger(value) || value < 1) fail(`--${name} takes a whole number above 0 (got ${values[name]})`);
    result[name] = value;
  }
  return result;
}

export function fail(message) {
  console.error(message);
  process.exit(2);
}
