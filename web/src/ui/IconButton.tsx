import type { ButtonHTMLAttributes, ReactNode, Ref } from 'react';

export interface IconButtonProps extends Omit<
  ButtonHTMLAttributes<HTMLButtonElement>,
  'aria-label' | 'children' | 'type'
> {
  /** The button's name for assistive technology, and its tooltip unless `title` differs. */
  label: string;
  /** The icon or glyph shown instead of text. */
  children: ReactNode;
  ref?: Ref<HTMLButtonElement>;
}

/** A button that shows only an icon, so it is named by its label and explains itself on hover. */
export function IconButton({ label, title = label, children, ...button }: IconButtonProps) {
  return (
    <button type="button" aria-label={label} title={title} {...button}>
      {children}
    </button>
  );
}
