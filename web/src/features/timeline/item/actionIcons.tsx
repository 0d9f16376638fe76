// Line icons of the hover bar, drawn in the current text colour and hidden from assistive technology
// (each button carries its own label).
const paths: Record<string, string[]> = {
  reply: ['M9 14 4 9l5-5', 'M4 9h10.5A5.5 5.5 0 0 1 20 14.5v0a5.5 5.5 0 0 1-5.5 5.5H11'],
  pin: ['M12 17v5', 'M9 10.8V4h6v6.8l3 3.2v2H6v-2z'],
  unpin: ['M12 17v5', 'M9 10.8V4h6v6.8l3 3.2v2H6v-2z', 'M3 3l18 18'],
  react: ['M8 14s1.5 2 4 2 4-2 4-2', 'M9 9h.01', 'M15 9h.01', 'M12 21a9 9 0 1 1 0-18 9 9 0 0 1 0 18'],
  forward: ['M15 14l5-5-5-5', 'M20 9H9.5A5.5 5.5 0 0 0 4 14.5v0A5.5 5.5 0 0 0 9.5 20H13'],
  thread: ['M21 12a8 8 0 0 1-11.8 7L4 20l1.1-4.6A8 8 0 1 1 21 12z', 'M8.5 10.5h7', 'M8.5 13.5h4'],
  unread: ['M4 7h9', 'M4 12h12', 'M4 17h16', 'M21.5 7a2.5 2.5 0 1 1-5 0 2.5 2.5 0 0 1 5 0'],
  report: ['M4 21V4', 'M4 4h12l-2 4 2 4H4'],
  edit: ['M12 20h9', 'M16.5 3.5a2.1 2.1 0 0 1 3 3L7 19l-4 1 1-4z'],
  delete: ['M3 6h18', 'M8 6V4h8v2', 'M6 6l1 14h10l1-14', 'M10 11v5', 'M14 11v5'],
};

export type ActionIconName = keyof typeof paths;

export function ActionIcon({ name }: { name: ActionIconName }) {
  return (
    <svg width="18" height="18" viewBox="0 0 24 24" fill="none" stroke="currentColor" strokeWidth="1.8" strokeLinecap="round" strokeLinejoin="round" aria-hidden="true" focusable="false">
      {paths[name].map((d) => (
        <path key={d} d={d} />
      ))}
    </svg>
  );
}
