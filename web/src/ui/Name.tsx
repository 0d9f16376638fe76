import { Fragment } from 'react';

/**
 * A name someone chose — of a person, bot, server, channel, category or role — shown isolated from
 * the text around it (`<bdi>`), so right-to-left letters or direction characters in it never
 * reorder that text.
 */
export function Name({ children }: { children: string | null | undefined }) {
  return <bdi>{children}</bdi>;
}

const STAND_IN = /\uE000(\d+)\uE001/;

/**
 * A translated sentence with names in it, each shown as a `Name`. `sentence` builds the text from
 * stand-ins for the names (private-use characters no translation holds) that are then swapped for
 * the isolated names; other parameters pass through as they are.
 */
export function NamedSentence({
  names,
  sentence,
}: {
  names: Readonly<Record<string, string>>;
  sentence: (standIns: Record<string, string>) => string;
}) {
  const keys = Object.keys(names);
  const standIns = Object.fromEntries(keys.map((key, i) => [key, `\uE000${i}\uE001`]));
  const pieces = sentence(standIns).split(STAND_IN);
  // split() with a capture group alternates text and the captured name index.
  return (
    <>
      {pieces.map((piece, i) =>
        i % 2 === 0 ? <Fragment key={i}>{piece}</Fragment> : <Name key={i}>{names[keys[Number(piece)]!]}</Name>,
      )}
    </>
  );
}
