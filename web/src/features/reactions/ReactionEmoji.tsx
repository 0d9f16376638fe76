import type { Reaction } from '../../core/api/types';

/** The custom image or the Unicode text of a reaction. */
export function ReactionEmoji({ reaction }: { reaction: Reaction }) {
  if (reaction.kind === 'custom' && reaction.customEmoji?.imageUrl) {
    return (
      <img className="reaction-emoji-image" src={reaction.customEmoji.imageUrl} alt="" referrerPolicy="no-referrer" />
    );
  }
  return <span className="reaction-emoji-text">{reaction.unicodeEmoji ?? reaction.key}</span>;
}
