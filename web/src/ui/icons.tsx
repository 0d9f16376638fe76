// Small line icons drawn in the current text colour; decorative, so hidden from
// assistive technology (the control that shows one carries the label).
import type { ReactNode } from 'react';

export interface IconProps {
  size?: number;
  className?: string;
  /** Crossed out with a diagonal line (a muted microphone). */
  struck?: boolean;
}

interface SvgProps extends IconProps {
  strokeWidth?: number;
  /** Filled shapes instead of lines. */
  filled?: boolean;
  children: ReactNode;
}

function Svg({ size = 20, className, struck = false, strokeWidth = 1.8, filled = false, children }: SvgProps) {
  return (
    <svg
      className={className}
      width={size}
      height={size}
      viewBox="0 0 24 24"
      fill={filled ? 'currentColor' : 'none'}
      stroke="currentColor"
      strokeWidth={strokeWidth}
      strokeLinecap="round"
      strokeLinejoin="round"
      aria-hidden="true"
      focusable="false"
    >
      {children}
      {struck && <path d="M4 4l16 16" />}
    </svg>
  );
}

/** Draws each path of a line icon. */
const paths = (list: readonly string[]) => list.map((d) => <path key={d} d={d} />);

export function LinkIcon(props: IconProps) {
  return (
    <Svg {...props}>
      <path d="M10 13a5 5 0 0 0 7.07 0l2.83-2.83a5 5 0 0 0-7.07-7.07L11.5 4.4" />
      <path d="M14 11a5 5 0 0 0-7.07 0L4.1 13.83a5 5 0 0 0 7.07 7.07l1.33-1.3" />
    </Svg>
  );
}

export function LaunchIcon(props: IconProps) {
  return (
    <Svg {...props}>
      <path d="M14 4h6v6" />
      <path d="M20 4 11 13" />
      <path d="M18 14v4a2 2 0 0 1-2 2H6a2 2 0 0 1-2-2V8a2 2 0 0 1 2-2h4" />
    </Svg>
  );
}

/** The product's mark: a filled "K". */
export function BrandMark({ className }: { className?: string }) {
  return (
    <svg className={className} viewBox="0 0 32 32" aria-hidden="true" focusable="false">
      <path d="M6 4h6v10l9-10h7L17.5 15.5 28 28h-7.2L12 17.4V28H6z" fill="currentColor" />
    </svg>
  );
}

export function StickerIcon(props: IconProps) {
  return (
    <Svg {...props}>
      {paths(['M4 6a2 2 0 0 1 2-2h12a2 2 0 0 1 2 2v7l-7 7H6a2 2 0 0 1-2-2z', 'M13 20v-5a2 2 0 0 1 2-2h5'])}
    </Svg>
  );
}

export function SendIcon(props: IconProps) {
  return <Svg {...props}>{paths(['M4 12 20 4l-4 16-4-6z', 'm12 14 8-10'])}</Svg>;
}

export function FileIcon(props: IconProps) {
  return <Svg {...props}>{paths(['M14 3H7a2 2 0 0 0-2 2v14a2 2 0 0 0 2 2h10a2 2 0 0 0 2-2V8z', 'M14 3v5h5'])}</Svg>;
}

export function SpeechBubbleIcon(props: IconProps) {
  return <Svg {...props}>{paths(['M21 12a8 8 0 0 1-11.8 7L4 20l1.1-4.6A8 8 0 1 1 21 12z'])}</Svg>;
}

export function ThreadIcon(props: IconProps) {
  return (
    <Svg {...props}>
      {paths(['M21 12a8 8 0 0 1-11.8 7L4 20l1.1-4.6A8 8 0 1 1 21 12z', 'M8.5 10.5h7', 'M8.5 13.5h4'])}
    </Svg>
  );
}

export function PinIcon(props: IconProps) {
  return <Svg {...props}>{paths(['M12 17v5', 'M9 10.8V4h6v6.8l3 3.2v2H6v-2z'])}</Svg>;
}

export function UnpinIcon(props: IconProps) {
  return <Svg {...props}>{paths(['M12 17v5', 'M9 10.8V4h6v6.8l3 3.2v2H6v-2z', 'M3 3l18 18'])}</Svg>;
}

export function ReplyIcon(props: IconProps) {
  return <Svg {...props}>{paths(['M9 14 4 9l5-5', 'M4 9h10.5A5.5 5.5 0 0 1 20 14.5v0a5.5 5.5 0 0 1-5.5 5.5H11'])}</Svg>;
}

export function ForwardIcon(props: IconProps) {
  return <Svg {...props}>{paths(['M15 14l5-5-5-5', 'M20 9H9.5A5.5 5.5 0 0 0 4 14.5v0A5.5 5.5 0 0 0 9.5 20H13'])}</Svg>;
}

export function SmileIcon(props: IconProps) {
  return (
    <Svg {...props}>
      {paths(['M8 14s1.5 2 4 2 4-2 4-2', 'M9 9h.01', 'M15 9h.01', 'M12 21a9 9 0 1 1 0-18 9 9 0 0 1 0 18'])}
    </Svg>
  );
}

export function AddReactionIcon(props: IconProps) {
  return (
    <Svg {...props}>
      <circle cx="11" cy="12" r="8" />
      <path d="M8 14.5c.8 1 1.8 1.5 3 1.5s2.2-.5 3-1.5M8.5 9.5h.01M13.5 9.5h.01M19 2v5M16.5 4.5h5" />
    </Svg>
  );
}

export function MarkUnreadIcon(props: IconProps) {
  return (
    <Svg {...props}>{paths(['M4 7h9', 'M4 12h12', 'M4 17h16', 'M21.5 7a2.5 2.5 0 1 1-5 0 2.5 2.5 0 0 1 5 0'])}</Svg>
  );
}

export function FlagIcon(props: IconProps) {
  return <Svg {...props}>{paths(['M4 21V4', 'M4 4h12l-2 4 2 4H4'])}</Svg>;
}

export function PencilIcon(props: IconProps) {
  return <Svg {...props}>{paths(['M12 20h9', 'M16.5 3.5a2.1 2.1 0 0 1 3 3L7 19l-4 1 1-4z'])}</Svg>;
}

export function TrashIcon(props: IconProps) {
  return <Svg {...props}>{paths(['M3 6h18', 'M8 6V4h8v2', 'M6 6l1 14h10l1-14', 'M10 11v5', 'M14 11v5'])}</Svg>;
}

export function BellIcon({ filled = false, ...props }: IconProps & { filled?: boolean }) {
  return (
    <Svg {...props} filled={filled}>
      {paths(['M6 8a6 6 0 1 1 12 0c0 7 3 8 3 8H3s3-1 3-8', 'M10.3 20a1.94 1.94 0 0 0 3.4 0'])}
    </Svg>
  );
}

export function SignOutIcon(props: IconProps) {
  return <Svg {...props}>{paths(['M15 4h3a2 2 0 0 1 2 2v12a2 2 0 0 1-2 2h-3', 'M10 17l-5-5 5-5', 'M5 12h11'])}</Svg>;
}

export function MicrophoneIcon(props: IconProps) {
  return (
    <Svg {...props}>
      {paths(['M12 3a3 3 0 0 0-3 3v6a3 3 0 0 0 6 0V6a3 3 0 0 0-3-3z', 'M19 11a7 7 0 0 1-14 0', 'M12 18v3'])}
    </Svg>
  );
}

export function HeadphonesIcon(props: IconProps) {
  return (
    <Svg {...props}>
      {paths(['M4 15v-3a8 8 0 0 1 16 0v3', 'M4 15h3v5H5a1 1 0 0 1-1-1z', 'M20 15h-3v5h2a1 1 0 0 0 1-1z'])}
    </Svg>
  );
}

export function HangUpIcon(props: IconProps) {
  return (
    <Svg {...props}>
      {paths([
        'M10.68 13.31a16 16 0 0 0 3.41 2.6l1.27-1.27a2 2 0 0 1 2.11-.45 12.84 12.84 0 0 0 2.81.7 2 2 0 0 1 1.72 2v3a2 2 0 0 1-2.18 2 19.79 19.79 0 0 1-8.63-3.07 19.42 19.42 0 0 1-3.33-2.67m-2.67-3.34a19.79 19.79 0 0 1-3.07-8.63A2 2 0 0 1 4.11 2h3a2 2 0 0 1 2 1.72 12.84 12.84 0 0 0 .7 2.81 2 2 0 0 1-.45 2.11L8.09 9.91',
        'M23 1L1 23',
      ])}
    </Svg>
  );
}

/** The voice-message recorder's microphone. */
export function RecordIcon(props: IconProps) {
  return (
    <Svg {...props}>
      <rect x="9" y="3" width="6" height="11" rx="3" />
      <path d="M5 11a7 7 0 0 0 14 0M12 18v3" />
    </Svg>
  );
}

/** Drawn small beside a count, so with a heavier line. */
export function PeopleIcon(props: IconProps) {
  return (
    <Svg {...props} strokeWidth={2.2}>
      <circle cx="9" cy="8" r="3.5" />
      <path d="M3 20c.8-3.5 3.2-5.5 6-5.5s5.2 2 6 5.5" />
      <path d="M16 11.5a3 3 0 1 0 0-6M18 14.8c1.6.7 2.7 2.4 3 5.2" />
    </Svg>
  );
}

export function PlusIcon(props: IconProps) {
  return <Svg {...props}>{paths(['M12 5v14', 'M5 12h14'])}</Svg>;
}

export function CompassIcon(props: IconProps) {
  return (
    <Svg {...props}>
      <circle cx="12" cy="12" r="9" />
      <path d="m15.5 8.5-2 5-5 2 2-5z" />
    </Svg>
  );
}
